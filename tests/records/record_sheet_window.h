#pragma once

#include "platform/sheets/sheet.h"
#include "support/main_window_fixture.h"

#include <QStringList>
#include <QVariantList>

#include <ostream>

namespace platform::widgets {
class TreeNode;
}

// The main window over the sample data, for the File menu's record sheet
// commands: find and select nodes of the information tree, export and
// import through the menu with the file dialogs answered.
class RecordSheetWindow : public MainWindowFixture {
protected:
    using TreeNode = platform::widgets::TreeNode;

    // Fills the data file; the window opens with open().
    void SetUp() override;
    void open(const QString& user = QStringLiteral("tesmora"));

    // The node at the end of the path of node texts from a root, loaded on
    // the way; selecting it shows its view.
    TreeNode* node(const QStringList& path);
    TreeNode* select(const QStringList& path);

    // Exports the view of the node at `path` into the temporary folder under
    // `fileName`, as the save dialog answers it, and reads the workbook back.
    platform::sheets::Sheet exportAt(const QStringList& path, const QString& fileName);
    QString exportedPath(const QString& fileName) const;
    // Imports `workbook` at the node of `path`.
    void importAt(const QStringList& path, const QString& workbook);

    QString statusText() const;
    // The rows of a statement run on the window's connection, each as its
    // values.
    QList<QVariantList> rows(const QString& sql);
    void execute(const QString& sql, const QVariantList& values = {});
    // The texts of the messages shown so far.
    QStringList messages() const;

    TempFolder folder;
};

// Writes a one-sheet workbook: row 1 the headers, then the rows, each value
// a text (QString), a number (double or int) or a date (QDate); an invalid
// value leaves its cell empty.
void writeWorkbook(const QString& path, const QStringList& headers,
                   const QList<QVariantList>& rows);

// The rows with empty texts as null: a sheet keeps no empty texts, so an
// empty value of the data file comes back from a workbook as an empty text.
QList<QVariantList> emptyAsNull(QList<QVariantList> rows);

// A cell's value as the tests compare it: text, number or date.
platform::sheets::Cell text(const char* value);
platform::sheets::Cell number(double value);
platform::sheets::Cell date(int year, int month, int day);

namespace platform::sheets {
// Cells in test failures: their type and value.
void PrintTo(const Cell& cell, std::ostream* os);
} // namespace platform::sheets
