/*
 * Builds a one-sheet .xlsx with libxlsxwriter, which writes into a temporary file named at
 * construction; save closes the workbook and copies that file's bytes to the target. Column
 * formats are kept in m_columns so writeDate can pick a cell format, and each alignment-and-code
 * pair gets one lxw_format, cached in m_formats. Positions come in from 1 and go to the library
 * from 0. Once save releases m_workbook, every later call throws.
 */
#include "workbook_writer.h"

#include "platform/safe_file.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/escaped_text.h"
#include "platform/sheets/number_format.h"
#include "platform/sheets/serial_date.h"
#include "platform/sheets/sheet_error.h"

#include <QDir>

#include <xlsxwriter.h>

#include <cmath>

namespace platform::sheets {

namespace {

const QString defaultDateFormat = QStringLiteral("yyyy-mm-dd");

} // namespace

// Starts from at most 32,767 units and steps back off a high surrogate whose pair would be cut. It
// then measures the guarded form; if that is too long, keep shrinks by the overshoot and the loop
// measures again. For example, a guarded length of 32,773 lowers keep by 6.
QString cellTextPrefix(const QString& text) {
    qsizetype keep = qMin(text.size(), maxCellTextLength);
    for (;;) {
        if (keep > 0 && keep < text.size() && text[keep - 1].isHighSurrogate())
            --keep;
        const qsizetype written = guardEscapeSequences(text.left(keep)).size();
        if (written <= maxCellTextLength)
            return text.left(keep);
        keep -= written - maxCellTextLength;
    }
}

// The temporary file is opened only to claim a unique name, then closed; libxlsxwriter writes to
// that name, and the file stays until the writer is destroyed.
WorkbookWriter::WorkbookWriter(const QString& sheetName)
    : m_file(QDir::temp().filePath(QStringLiteral("tesmora-sheet-XXXXXX.xlsx"))),
      m_workbook(nullptr, lxw_workbook_free) {
    if (!m_file.open())
        throw SheetError(QStringLiteral("无法建立临时文件：%1").arg(m_file.errorString()));
    m_file.close();
    m_workbook.reset(workbook_new(QFile::encodeName(m_file.fileName()).constData()));
    if (!m_workbook)
        throw SheetError(QStringLiteral("无法建立工作簿。"));
    const QByteArray name = sheetName.toUtf8();
    if (!sheetName.isEmpty() &&
        workbook_validate_sheet_name(m_workbook.get(), name.constData()) != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("工作表名称“%1”无效：最多 31 个字符，不能含有 "
                                        "[ ] : * ? / \\，也不能以单引号开头或结尾。")
                             .arg(sheetName));
    m_sheet =
        workbook_add_worksheet(m_workbook.get(), sheetName.isEmpty() ? nullptr : name.constData());
    if (!m_sheet)
        throw SheetError(QStringLiteral("无法建立工作表。"));
}

WorkbookWriter::~WorkbookWriter() = default;

lxw_format* WorkbookWriter::format(const QString& numberFormat, Alignment alignment) {
    // One lxw_format per alignment and code: Left with "0.00" keys as "1 0.00". operator[] inserts
    // a null entry the first time, which the branch below fills.
    const QString key = QString::number(int(alignment)) + u' ' + numberFormat;
    lxw_format*& f = m_formats[key];
    if (!f) {
        f = workbook_add_format(m_workbook.get());
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (alignment != Alignment::General)
            format_set_align(f, alignment == Alignment::Left ? LXW_ALIGN_LEFT : LXW_ALIGN_RIGHT);
    }
    return f;
}

void WorkbookWriter::checkPlace(int row, int column) const {
    if (!m_workbook)
        throw SheetError(QStringLiteral("工作簿已经保存。"));
    if (row < 1 || row > maxSheetRows || column < 1 || column > maxSheetColumns)
        throw SheetError(QStringLiteral("第 %1 行第 %2 列在工作表之外。").arg(row).arg(column));
}

void WorkbookWriter::checkWrite(int error, int row, int column) const {
    if (error != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("无法写入第 %1 行第 %2 列：%3")
                             .arg(row)
                             .arg(column)
                             .arg(QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

// With row 1, checkPlace checks only the column and that the workbook is still open; the entry in
// m_columns is what writeDate later consults.
void WorkbookWriter::setColumnFormat(int column, const QString& numberFormat, Alignment alignment) {
    checkPlace(1, column);
    m_columns.insert(column, {numberFormat, alignment});
    const auto c = lxw_col_t(column - 1);
    checkWrite(
        worksheet_set_column(m_sheet, c, c, LXW_DEF_COL_WIDTH, format(numberFormat, alignment)), 1,
        column);
}

void WorkbookWriter::writeText(int row, int column, const QString& text) {
    checkPlace(row, column);
    checkWrite(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                      guardEscapeSequences(text).toUtf8().constData(), nullptr),
               row, column);
}

void WorkbookWriter::writeNumber(int row, int column, double value) {
    checkPlace(row, column);
    // NaN and infinities throw before reaching the library.
    if (!std::isfinite(value))
        throw SheetError(QStringLiteral("第 %1 行第 %2 列不是有效的数字。").arg(row).arg(column));
    checkWrite(
        worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, nullptr),
        row, column);
}

void WorkbookWriter::writeDate(int row, int column, const QDateTime& when) {
    const std::optional<double> serial = toSerial(when);
    if (!serial) {
        // A date toSerial cannot hold goes out as text, its time left off at midnight: 1850-06-01
        // 00:00 gives "1850-06-01", and 13:05 gives "1850-06-01 13:05:00".
        const bool midnight = when.time() == QTime(0, 0);
        writeText(row, column,
                  when.toString(midnight ? QStringLiteral("yyyy-MM-dd")
                                         : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    }
    checkPlace(row, column);
    // A cell without a format of its own takes its column's.
    const ColumnFormat columnFormat = m_columns.value(column);
    // A date column gets no cell format, so its own code shows. Any other column, even one never
    // set (empty code, General), gets yyyy-mm-dd in its alignment: a Right column uses key "2
    // yyyy-mm-dd".
    lxw_format* own = isDateFormat(columnFormat.numberFormat)
                          ? nullptr
                          : format(defaultDateFormat, columnFormat.alignment);
    checkWrite(
        worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), *serial, own),
        row, column);
}

void WorkbookWriter::save(const QString& path) {
    if (!m_workbook)
        throw SheetError(QStringLiteral("工作簿已经保存。"));
    // workbook_close frees the workbook whatever it returns.
    const lxw_error closed = workbook_close(m_workbook.release());
    if (closed != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("无法保存工作簿“%1”：%2")
                             .arg(path, QString::fromUtf8(lxw_strerror(closed))));
    QFile written(m_file.fileName());
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    // The bytes are read whole before the target is touched, so an empty or short read throws with
    // the target untouched.
    if (bytes.isEmpty() || bytes.size() != written.size())
        throw SheetError(QStringLiteral("无法保存工作簿“%1”：%2").arg(path, written.errorString()));
    SafeFile target(path);
    if (!target.open() || !target.write(bytes) || !target.commit())
        throw SheetError(QStringLiteral("无法保存工作簿“%1”：%2").arg(path, target.reason()));
}

} // namespace platform::sheets
