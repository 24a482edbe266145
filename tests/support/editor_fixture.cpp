/*
 * Helpers for editor tests on the filled main window: moving the rsCorvel cursor to a row, typing
 * text key by key, saving through the editing panel's modify button with the question answered
 * Yes, collecting the message texts, and reading a stored value with a separate query on the
 * workspace connection.
 */
#include "support/editor_fixture.h"

#include "platform/db/sql_text.h"
#include "records/editing_panel.h"
#include "records/record_behaviours.h"

#include <QPushButton>
#include <QTest>

records::RecordBehaviours& EditorFixture::records() {
    // A reference dynamic_cast throws std::bad_cast when the form's records are not
    // RecordBehaviours.
    return dynamic_cast<records::RecordBehaviours&>(form().records());
}

void EditorFixture::moveTo(const QString& value, const QString& field) {
    platform::db::Query& rows = workspace().rsCorvel;
    // The walk leaves the cursor on the first matching row; with no match it ends at eof and the
    // test fails.
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.field(field).asString() == value)
            return;
    FAIL() << "no row " << value.toStdString();
}

void EditorFixture::type(QWidget* field, const QString& text) {
    for (const QChar ch : text) {
        // Key_unknown with the character as text lets characters that no key code names, Chinese
        // among them, arrive as typed text.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void EditorFixture::save() {
    // The answer is set before the click, because the save asks its question during the click.
    dialogs.answer(true);
    records().editingPanel().BtnCorvelModify->click();
}

QStringList EditorFixture::messages() const {
    QStringList texts;
    for (const auto& asked : dialogs.asked)
        if (asked.kind == QLatin1String("message"))
            texts << asked.text;
    return texts;
}

QVariant EditorFixture::stored(const QString& table, const QString& id, const QString& column) {
    platform::db::Query q(workspace().ADOConnection);
    // Column and table go through sqlName and the id through sqlText, so keys holding quotes such
    // as T'2 are looked up as they are.
    q.setSql(QStringLiteral("select %1 from %2 where id=%3")
                 .arg(platform::db::sqlName(column), platform::db::sqlName(table),
                      platform::db::sqlText(id)));
    q.open();
    // A null QVariant when no row has the id, and the column's value, null included, otherwise.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}
