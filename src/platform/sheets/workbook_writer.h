#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTemporaryFile>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::sheets {

enum class Alignment { General, Left, Right };

// The most characters a cell's text holds.
constexpr qsizetype maxCellTextLength = 32767;

// The longest start of `text` that WorkbookWriter::writeText takes: a
// "_xHHHH_" in the text counts as written, six characters longer, and a
// character of two UTF-16 units is never split.
QString cellTextPrefix(const QString& text);

// A new .xlsx workbook of one worksheet. Rows and columns count from 1 and
// cells may be written in any order. Every call that fails throws
// SheetError.
class WorkbookWriter {
public:
    // An empty name leaves the spreadsheet's default, "Sheet1".
    explicit WorkbookWriter(const QString& sheetName);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // A number format code ("0.00", "yyyy.mm.dd", "@"; empty for the
    // default) and an alignment for the whole column: its empty cells and
    // every cell written into it, before or after.
    void setColumnFormat(int column, const QString& numberFormat, Alignment alignment);

    // Always a text cell, whatever it looks like: "=1+1" stays text. An
    // empty text writes nothing, as the spreadsheet keeps no empty texts; a
    // longer one than cellTextPrefix() keeps is refused.
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    // The wall-clock date and time, its time zone not looked at. Shown in
    // the column's format when the column has a date format as the date is
    // written, else as yyyy-mm-dd in the column's alignment.
    // A date the spreadsheet cannot hold (before 1900, after 9999) is kept
    // as its ISO text; an invalid one writes nothing.
    void writeDate(int row, int column, const QDateTime& when);

    // Writes the workbook to path, replacing a file there only once the
    // whole workbook is written. The writer is spent afterwards.
    void save(const QString& path);

private:
    struct ColumnFormat {
        QString numberFormat;
        Alignment alignment = Alignment::General;
    };

    lxw_format* format(const QString& numberFormat, Alignment alignment);
    void checkPlace(int row, int column) const;
    void checkWrite(int error, int row, int column) const;

    QTemporaryFile m_file; // libxlsxwriter needs its output name from the start
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> m_workbook;
    lxw_worksheet* m_sheet = nullptr;
    QHash<int, ColumnFormat> m_columns;
    QHash<QString, lxw_format*> m_formats;
};

} // namespace platform::sheets
