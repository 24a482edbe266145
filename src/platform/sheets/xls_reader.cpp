#include "xls_reader.h"

#include "platform/regular_file.h"
#include "platform/sheets/biff_records.h"
#include "platform/sheets/compound_file.h"
#include "platform/sheets/open_failure.h"
#include "platform/sheets/sheet_error.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <new>

namespace platform::sheets {

namespace {

// An allocation FreeXL could not make is memory running out, which the
// reader process reports as such, not a damaged file.
[[noreturn]] void throwFreexlError(int code) {
    if (code == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    throw SheetError(
        QStringLiteral("Excel 97-2003 工作簿已损坏或无法识别（FreeXL 错误 %1）。").arg(code));
}

void check(int code) {
    if (code != FREEXL_OK)
        throwFreexlError(code);
}

class Handle {
public:
    explicit Handle(const QString& path) {
        const int code = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (code != FREEXL_OK) {
            freexl_close(m_handle);
            throwFreexlError(code);
        }
    }
    ~Handle() { freexl_close(m_handle); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// freexl gives dates and times as ISO texts, already read in the file's
// date system.
QDateTime dateFromText(const char* text, unsigned char type) {
    const QString s = QString::fromUtf8(text);
    const QDateTime when =
        type == FREEXL_CELL_TIME
            ? QDateTime(QDate(1899, 12, 31), QTime::fromString(s, Qt::ISODate), Qt::UTC)
            : QDateTime::fromString(type == FREEXL_CELL_DATE ? s + QStringLiteral("T00:00:00")
                                                             : QString(s).replace(u' ', u'T'),
                                    Qt::ISODate);
    if (!when.isValid())
        throw SheetError(QStringLiteral("Excel 97-2003 工作簿已损坏：日期“%1”无效。").arg(s));
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

Cell toCell(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return {CellType::Number, double(v.value.int_value)};
    case FREEXL_CELL_DOUBLE:
        return {CellType::Number, v.value.double_value};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return {CellType::Text, QString::fromUtf8(v.value.text_value)};
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return {CellType::Date, dateFromText(v.value.text_value, v.type)};
    default:
        return {};
    }
}

} // namespace

void checkXls(const QString& path, const ReadLimits& limits) {
    // freexl takes the whole file into memory.
    if (QFileInfo(path).size() > limits.maxUnpackedBytes)
        throw SheetError(QStringLiteral("文件超过 %1 MB，不予读取。")
                             .arg(limits.maxUnpackedBytes / (1024 * 1024)));
    QFile file;
    const QString refused = openRegularFile(file, path);
    if (!refused.isEmpty())
        throw SheetError(refused);
    const uchar* bytes = file.map(0, file.size());
    if (!bytes)
        throw SheetError(openFailure(path, file));
    checkBiffRecords(checkCompoundFile(QByteArrayView(bytes, file.size())));
}

Sheet readXls(const QString& path, const ReadLimits& limits) {
    checkXls(path, limits);
    const Handle xls(path);
    unsigned int sheets = 0;
    check(freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets));
    if (sheets == 0)
        throw SheetError::noWorksheet();
    check(freexl_select_active_worksheet(xls.get(), 0));
    const char* name = nullptr;
    check(freexl_get_worksheet_name(xls.get(), 0, &name));
    unsigned int rows = 0;
    unsigned short columns = 0;
    check(freexl_worksheet_dimensions(xls.get(), &rows, &columns));

    std::vector<Sheet::Entry> entries;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            check(freexl_get_cell_value(xls.get(), r, c, &value));
            Cell cell = toCell(value);
            if (cell.type != CellType::Empty) {
                limits.checkRoomForCell(qint64(entries.size()));
                entries.push_back({int(r) + 1, int(c) + 1, std::move(cell)});
            }
        }
    }
    return Sheet(QString::fromUtf8(name), std::move(entries));
}

} // namespace platform::sheets
