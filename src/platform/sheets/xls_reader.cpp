#include "xls_reader.h"

#include "platform/regular_file.h"
#include "platform/sheets/biff_cells.h"
#include "platform/sheets/biff_records.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/compound_file.h"
#include "platform/sheets/open_failure.h"
#include "platform/sheets/sheet_error.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <freexl.h>

#include <new>
#include <optional>

namespace platform::sheets {

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kBiff5 = 0x0500;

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

// FreeXL's errors, for the user. FreeXL says memory ran out also where it
// refuses a sheet too large for it before asking for any: that is said as
// such, and only memory that really ran out is left to the reader process
// to report against its limit.
[[noreturn]] void throwFreexlError(int code, QByteArrayView workbook) {
    if (code == FREEXL_INSUFFICIENT_MEMORY) {
        if (const std::optional<FarCell> far = cellBeyondFreeXl(workbook))
            throw SheetError(
                QStringLiteral("无法读取 Excel 5.0/95 工作簿：%1的单元格延伸到第 %2 行第 %3 列，"
                               "共 %4 个位置，超过 FreeXL 能读取的 %5 个。")
                    .arg(sheetPlace(far->sheet))
                    .arg(far->row)
                    .arg(far->column)
                    .arg(qint64(far->row) * far->column)
                    .arg(kFreeXlMaxCells));
        throw std::bad_alloc();
    }
    throw SheetError(QStringLiteral("无法读取 Excel 5.0/95 工作簿：%1（FreeXL 错误 %2）。")
                         .arg(freexlError(code))
                         .arg(code));
}

class Handle {
public:
    Handle(const QString& path, QByteArrayView workbook) : m_workbook(workbook) {
        const int code = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (code != FREEXL_OK) {
            freexl_close(m_handle);
            throwFreexlError(code, workbook);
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

    void check(int code) const {
        if (code != FREEXL_OK)
            throwFreexlError(code, m_workbook);
    }

private:
    const void* m_handle = nullptr;
    QByteArrayView m_workbook;
};

// freexl gives dates and times as ISO texts, already read in the file's
// date system.
QDateTime dateFromText(const char* text, unsigned char type, const QString& place) {
    const QString s = QString::fromUtf8(text);
    const QDateTime when =
        type == FREEXL_CELL_TIME
            ? QDateTime(QDate(1899, 12, 31), QTime::fromString(s, Qt::ISODate), Qt::UTC)
            : QDateTime::fromString(type == FREEXL_CELL_DATE ? s + QStringLiteral("T00:00:00")
                                                             : QString(s).replace(u' ', u'T'),
                                    Qt::ISODate);
    if (!when.isValid())
        throw SheetError::damagedXls(XlsKind::Excel5,
                                     QStringLiteral("%1：日期“%2”无效。").arg(place, s));
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

Cell toCell(const FreeXL_CellValue& v, const QString& sheetName, int row, int column) {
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
        return {CellType::Date, dateFromText(v.value.text_value, v.type,
                                             sheetPlace(sheetName) + cellPlace(row, column))};
    default:
        return {};
    }
}

XlsKind kindOf(const WorkbookStream& stream) {
    if (isBiff8(stream.bytes))
        return XlsKind::Excel97;
    const QByteArrayView b = stream.bytes;
    if (b.size() >= 6 && qFromLittleEndian<quint16>(b.data()) == kBof &&
        qFromLittleEndian<quint16>(b.data() + 4) == kBiff5)
        return XlsKind::Excel5;
    // A stream that begins with no version is named by its name.
    return stream.name.compare(u"Book", Qt::CaseInsensitive) == 0 ? XlsKind::Excel5
                                                                  : XlsKind::Excel97;
}

// An .xls file, checked, with its workbook stream, which may lie in the
// file's mapping and is valid while this is.
class CheckedXls {
public:
    CheckedXls(const QString& path, const ReadLimits& limits) {
        // The whole file is mapped and checked.
        if (QFileInfo(path).size() > limits.maxUnpackedBytes)
            throw SheetError(QStringLiteral("文件超过 %1 MB，不予读取。")
                                 .arg(limits.maxUnpackedBytes / (1024 * 1024)));
        const QString refused = openRegularFile(m_file, path);
        if (!refused.isEmpty())
            throw SheetError(refused);
        const uchar* bytes = m_file.map(0, m_file.size());
        if (!bytes)
            throw SheetError(openFailure(path, m_file));
        m_stream = checkCompoundFile(QByteArrayView(bytes, m_file.size()));
        if (m_stream.name.isEmpty())
            throw SheetError(QStringLiteral("不是 Excel 工作簿：文件中没有工作簿数据流。"));
        m_kind = kindOf(m_stream);
        if (m_stream.bytes.isEmpty())
            throw SheetError::damagedXls(
                m_kind, QStringLiteral("工作簿数据流“%1”是空的。").arg(m_stream.name));
        checkBiffRecords(m_stream.bytes, m_kind);
        // An older workbook is read by FreeXL and by our own records at once:
        // both must read this stream.
        if (m_kind == XlsKind::Excel5 && !m_stream.freeXlTakesIt)
            throw SheetError(QStringLiteral("无法读取 Excel 5.0/95 工作簿：文件的目录不合常规，"
                                            "FreeXL 找不到其中的工作簿数据流“%1”。")
                                 .arg(m_stream.name));
    }

    QByteArrayView workbook() const { return m_stream.bytes; }
    XlsKind kind() const { return m_kind; }

private:
    QFile m_file;
    WorkbookStream m_stream;
    XlsKind m_kind = XlsKind::Container;
};

} // namespace

Sheet readWithFreeXl(const QString& path, QByteArrayView workbook, const ReadLimits& limits) {
    const Handle xls(path, workbook);
    unsigned int sheets = 0;
    xls.check(freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets));
    if (sheets == 0)
        throw SheetError::noWorksheet();
    xls.check(freexl_select_active_worksheet(xls.get(), 0));
    const char* name = nullptr;
    xls.check(freexl_get_worksheet_name(xls.get(), 0, &name));
    const QString sheetName = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    xls.check(freexl_worksheet_dimensions(xls.get(), &rows, &columns));

    std::vector<Sheet::Entry> entries;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            xls.check(freexl_get_cell_value(xls.get(), r, c, &value));
            Cell cell = toCell(value, sheetName, int(r) + 1, int(c) + 1);
            if (cell.type != CellType::Empty) {
                limits.checkRoomForCell(qint64(entries.size()));
                entries.push_back({int(r) + 1, int(c) + 1, std::move(cell)});
            }
        }
    }
    return Sheet(sheetName, std::move(entries));
}

XlsKind checkXls(const QString& path, const ReadLimits& limits) {
    return CheckedXls(path, limits).kind();
}

Sheet readXls(const QString& path, const ReadLimits& limits, FreeXlRead freeXl) {
    const CheckedXls xls(path, limits);
    if (xls.kind() == XlsKind::Excel97)
        return readBiff8(xls.workbook(), limits);
    // The sheet's records are found first: FreeXL, which holds a sheet as a
    // table of every place, may take seconds over a large one.
    const ListedSheet first = firstOldSheet(xls.workbook());
    const Sheet read = freeXl(path, xls.workbook(), limits);
    // FreeXL's cells, and the cells it reads wrong read again.
    std::vector<Sheet::Entry> entries = read.entries();
    for (Sheet::Entry& e : freeXlMisreads(xls.workbook(), first, limits)) {
        limits.checkRoomForCell(qint64(entries.size()));
        entries.push_back(std::move(e));
    }
    return Sheet(read.name(), std::move(entries));
}

} // namespace platform::sheets
