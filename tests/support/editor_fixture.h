#pragma once

#include "support/filled_window_fixture.h"

#include <QVariant>

namespace records {
class RecordBehaviours;
}

// The filled main window with the editing strip at hand: moving the record
// cursor, saving through "保存修改" with the question answered Yes, and the
// file's stored values.
class EditorFixture : public FilledWindowFixture {
protected:
    records::RecordBehaviours& records();

    // Moves the record cursor to the row whose `field` is `value`.
    void moveTo(const QString& value, const QString& field = QStringLiteral("ID"));
    // Types `text` into `field` key by key, Chinese characters too.
    static void type(QWidget* field, const QString& text);
    // Clicks "保存修改" and answers its question Yes.
    void save();
    // The texts of the messages shown so far.
    QStringList messages() const;
    // The value of `column` in the row `id` of `table`, as the file holds it.
    QVariant stored(const QString& table, const QString& id, const QString& column);
};
