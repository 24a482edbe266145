/*
 * Implements the record sheet window fixture and the free helpers its tests share. SetUp prepares
 * the data file over its own connection. open() shows the main window with the calendar fixed at
 * 2024-05-15, so the day, week, month and year views have known contents. exportAt and importAt
 * select a tree node, queue the file dialog's answer and trigger the File menu command. rows and
 * execute work on the window's own connection. writeWorkbook, emptyAsNull, the cell builders and
 * PrintTo build and compare workbook data.
 */
#include "record_sheet_window.h"

#include "controls/cn_calendar.h"
#include "core/bootstrap.h"
#include "platform/db/query.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "platform/widgets/dc_tree.h"
#include "support/node_at_path.h"
#include "support/sample_data.h"

#include <QAction>
#include <QLabel>

using platform::sheets::Cell;
using platform::sheets::CellType;

void RecordSheetWindow::SetUp() {
    QString role;
    // The assertion requires the call to return false for this user. Only then is the sample data
    // written.
    ASSERT_FALSE(core::OpenDatabaseAndLogin(file.connectionString(), QStringLiteral("nobody"),
                                            QStringLiteral("x"), role));
    platform::db::Connection c;
    // The sample data is written before any window opens, so open() finds it in the file.
    file.open(c);
    fillSampleData(c);
}

void RecordSheetWindow::open(const QString& user) {
    ASSERT_TRUE(openMainWindow(user, QStringLiteral("581427")));
    // A fixed calendar date keeps the "this week/month/year" views stable for expected rows.
    controls().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
}

RecordSheetWindow::TreeNode* RecordSheetWindow::node(const QStringList& path) {
    return nodeAtPath(*controls().TreeCorvel, path);
}

// If the path is not found, this returns null and leaves the selection unchanged.
RecordSheetWindow::TreeNode* RecordSheetWindow::select(const QStringList& path) {
    TreeNode* n = node(path);
    if (n)
        controls().TreeCorvel->setSelectedNode(n);
    return n;
}

QString RecordSheetWindow::exportedPath(const QString& fileName) const {
    return folder.file(fileName);
}

platform::sheets::Sheet RecordSheetWindow::exportAt(const QStringList& path,
                                                    const QString& fileName) {
    // This throws rather than using ASSERT, because gtest's ASSERT macros only work in functions
    // that return void.
    if (!select(path))
        throw std::runtime_error("no node " + path.join(u'/').toStdString());
    // The answer is queued before the menu fires, since the command asks for its file while it
    // runs.
    dialogs.answer(exportedPath(fileName));
    controls().MenuFileBatchOutputCorvel->trigger();
    return platform::sheets::readWorkbook(exportedPath(fileName));
}

void RecordSheetWindow::importAt(const QStringList& path, const QString& workbook) {
    if (!select(path))
        throw std::runtime_error("no node " + path.join(u'/').toStdString());
    dialogs.answer(workbook);
    controls().MenuFileBatchInputCorvel->trigger();
}

QString RecordSheetWindow::statusText() const {
    return mainForm->controls().StatusBar->text();
}

// Reads every record by row and field index. A query with no records gives an empty list.
QList<QVariantList> RecordSheetWindow::rows(const QString& sql) {
    platform::db::Query q(workspace().ADOConnection);
    q.setSql(sql);
    q.open();
    QList<QVariantList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < q.fieldCount(); ++c)
            row << q.value(r, c);
        out << row;
    }
    return out;
}

void RecordSheetWindow::execute(const QString& sql, const QVariantList& values) {
    workspace().ADOConnection.execute(sql, values);
}

QStringList RecordSheetWindow::messages() const {
    QStringList out;
    // Only dialogs of kind "message" count, in the order they were asked.
    for (const platform::ui::Asked& asked : dialogs.asked)
        if (asked.kind == QLatin1String("message"))
            out << asked.text;
    return out;
}

void writeWorkbook(const QString& path, const QStringList& headers,
                   const QList<QVariantList>& rows) {
    platform::sheets::WorkbookWriter writer(QStringLiteral("导入"));
    for (int c = 0; c < headers.size(); ++c)
        writer.writeText(1, c + 1, headers[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::QString)
                writer.writeText(r + 2, c + 1, v.toString());
            else if (v.typeId() == QMetaType::QDate)
                writer.writeDate(r + 2, c + 1, QDateTime(v.toDate(), QTime(0, 0)));
            else if (v.isValid())
                writer.writeNumber(r + 2, c + 1, v.toDouble());
        }
    writer.save(path);
}

// Takes the rows by value and returns the changed copy. Each value equal to an empty string
// becomes an invalid QVariant.
QList<QVariantList> emptyAsNull(QList<QVariantList> rows) {
    for (QVariantList& row : rows)
        for (QVariant& v : row)
            if (v == QString())
                v = QVariant();
    return rows;
}

Cell text(const char* value) {
    return {CellType::Text, QString::fromUtf8(value)};
}

Cell number(double value) {
    return {CellType::Number, value};
}

Cell date(int year, int month, int day) {
    // Midnight UTC keeps the expected date independent of the local time zone.
    return {CellType::Date, QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC)};
}

namespace platform::sheets {

// Declared in Cell's namespace so gtest finds it by argument-dependent lookup. The name table is
// indexed by CellType's integer value, so its order follows the enum's.
void PrintTo(const Cell& cell, std::ostream* os) {
    static const char* const types[] = {"empty", "text",  "number",    "date",
                                        "bool",  "error", "unreadable"};
    *os << types[int(cell.type)];
    if (cell.type == CellType::Date)
        *os << " " << cell.value.toDateTime().toString(Qt::ISODate).toStdString();
    else if (cell.type != CellType::Empty)
        *os << " " << cell.value.toString().toStdString();
}

} // namespace platform::sheets
