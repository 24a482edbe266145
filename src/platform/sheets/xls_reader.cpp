#include "xls_reader.h"

#include "platform/regular_file.h"
#include "platform/sheets/biff_cells.h"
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

// FreeXL's errors, named for the user.
QString freexlError(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或无法读取");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return QStringLiteral("文件的复合文档结构无效");
    case FREEXL_BIFF_INVALID_BOF:
        return QStringLiteral("工作簿数据流的开头无效");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
        return QStringLiteral("共享文字表无效");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有工作簿数据流");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_BIFF_UNSELECTED_SHEET:
        return QStringLiteral("找不到工作表");
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("文字中有工作簿的代码页里没有的字符");
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("工作簿的代码页不受支持");
    case FREEXL_ILLEGAL_CELL_ROW_COL:
        return QStringLiteral("单元格位置超出工作表");
    case FREEXL_ILLEGAL_RK_VALUE:
        return QStringLiteral("数值无效");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("文件严重损坏");
    default:
        return QStringLiteral("未知错误");
    }
}

// An allocation FreeXL could not make is memory running out, which the
// reader process reports as such, not a damaged file.
[[noreturn]] void throwFreexlError(int code) {
    if (code == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    throw SheetError(QStringLiteral("无法读取 Excel 5.0/95 工作簿：%1（FreeXL 错误 %2）。")
                         .arg(freexlError(code))
                         .arg(code));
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
        // Where FreeXL cannot parse a workbook (one in a code page it lacks,
        // say) it reports success and gives no handle.
        if (!m_handle)
            throw SheetError(
                QStringLiteral("无法读取 Excel 5.0/95 工作簿：FreeXL 无法解析其内容。"));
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

// The workbook stream of a checked .xls.
QByteArray checkedWorkbook(const QString& path, const ReadLimits& limits) {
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
    QByteArray workbook = checkCompoundFile(QByteArrayView(bytes, file.size()));
    checkBiffRecords(workbook);
    return workbook;
}

} // namespace

Sheet readWithFreeXl(const QString& path, const ReadLimits& limits) {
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

void checkXls(const QString& path, const ReadLimits& limits) {
    checkedWorkbook(path, limits);
}

Sheet readXls(const QString& path, const ReadLimits& limits, FreeXlRead freeXl) {
    const QByteArray workbook = checkedWorkbook(path, limits);
    if (isBiff8(workbook))
        return readBiff8(workbook, limits);
    // FreeXL's cells, and the cells it reads wrong read again.
    const Sheet read = freeXl(path, limits);
    std::vector<Sheet::Entry> entries = read.entries();
    for (Sheet::Entry& e : freeXlMisreads(workbook, read.name(), limits)) {
        limits.checkRoomForCell(qint64(entries.size()));
        entries.push_back(std::move(e));
    }
    return Sheet(read.name(), std::move(entries));
}

} // namespace platform::sheets
