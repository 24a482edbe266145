#include "biff_cells.h"

#include "platform/richtext/code_page.h"
#include "platform/sheets/biff_stream.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/number_format.h"
#include "platform/sheets/serial_date.h"
#include "platform/sheets/sheet_error.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace platform::sheets {

namespace {

enum RecordType : quint16 {
    Eof = 0x000A,
    DateMode = 0x0022,
    CodePage = 0x0042,
    FilePass = 0x002F,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Formula = 0x0006,
    Dimension = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809,
};

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobalsStream = 0x0005;
constexpr quint16 kWorksheetStream = 0x0010;
constexpr quint8 kWorksheetKind = 0;
// Cell styles a workbook may list: Excel 97-2003 stops at 4,050.
constexpr size_t kMaxStyles = 65536;

const QString kOldFormula =
    QStringLiteral("公式的结果在 Excel 5.0/95 工作簿中无法读取，请用电子表格程序另存为 .xlsx "
                   "或 Excel 97-2003 格式后再导入。");

// What the workbook's first records give the cells of its sheets.
struct Globals {
    XlsKind kind = XlsKind::Excel97;
    QString sheetName;
    qint64 sheetAt = -1; // where the first worksheet's records begin
    bool date1904 = false;
    QHash<quint16, bool> customIsDate;
    std::vector<quint16> styleFormats; // each cell style's number format
    QStringList strings;               // the shared texts

    bool isDate(quint16 style) const {
        if (style >= styleFormats.size())
            return false;
        const quint16 format = styleFormats[style];
        return customIsDate.value(format, isBuiltInDateFormat(format));
    }
};

void readSharedStrings(const BiffRecord& record, const ReadLimits& limits, QStringList& strings) {
    BiffData data(record);
    data.setPlace(QStringLiteral("共享文字表"));
    data.u32(); // how often they are used
    const quint32 count = data.u32();
    // A count above the texts that follow is taken as far as they go.
    for (quint32 i = 0; i < count && !data.atEnd(); ++i) {
        limits.checkRoomForCell(strings.size());
        strings.append(data.text16());
    }
}

quint16 streamKind(const BiffRecord& bof) {
    BiffData data(bof);
    data.u16(); // the version
    return data.u16();
}

Globals readGlobals(QByteArrayView stream, const ReadLimits& limits) {
    BiffStream records(stream, XlsKind::Excel97);
    BiffRecord record;
    if (!records.next(record) || record.type != Bof || streamKind(record) != kGlobalsStream)
        throw SheetError::damagedXls(XlsKind::Excel97, QStringLiteral("工作簿数据流的开头无效。"));
    Globals globals;
    while (records.next(record) && record.type != Eof) {
        BiffData data(record);
        switch (record.type) {
        case FilePass:
            throw SheetError(QStringLiteral("工作簿设有打开密码（已加密），无法读取。"));
        case DateMode:
            globals.date1904 = data.u16() == 1;
            break;
        case Format: {
            const quint16 id = data.u16();
            globals.customIsDate.insert(id, isDateFormat(data.text16()));
            break;
        }
        case Xf:
            if (globals.styleFormats.size() >= kMaxStyles)
                throw SheetError::damagedXls(XlsKind::Excel97, QStringLiteral("单元格样式过多。"));
            data.u16(); // the font
            globals.styleFormats.push_back(data.u16());
            break;
        case BoundSheet: {
            const quint32 at = data.u32();
            data.u8(); // whether it is hidden
            // Chart sheets do not count: the first sheet is the first
            // worksheet.
            if (data.u8() == kWorksheetKind && globals.sheetAt < 0) {
                globals.sheetAt = at;
                globals.sheetName = data.text8();
            }
            break;
        }
        case Sst:
            readSharedStrings(record, limits, globals.strings);
            break;
        default:
            break;
        }
    }
    return globals;
}

QString errorText(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    default:
        return {};
    }
}

// A number as the workbook packs it in four bytes: the upper 30 bits of a
// double, or a whole number; either may be a hundredth of itself.
double rkNumber(quint32 rk) {
    const double value =
        rk & 0x02 ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & 0xFFFFFFFC) << 32);
    return rk & 0x01 ? value / 100 : value;
}

// Reads the cell records of one worksheet into entries: every cell of an
// Excel 97-2003 sheet, or of an Excel 5.0/95 sheet those FreeXL reads wrong.
class CellRecords {
public:
    enum class Cells { All, FreeXlMisreads };

    CellRecords(const Globals& globals, const ReadLimits& limits, std::vector<Sheet::Entry>& out,
                Cells cells)
        : m_globals(globals), m_limits(limits), m_out(out), m_cells(cells) {}

    void read(const BiffRecord& record) {
        if (m_cells == Cells::FreeXlMisreads) {
            if (record.type == BoolErr || record.type == Formula)
                readCell(record);
            return;
        }
        switch (record.type) {
        case LabelSst:
        case Label:
        case RString:
        case Number:
        case Rk:
        case BoolErr:
        case Formula:
            readCell(record);
            break;
        case MulRk:
            readNumbers(record);
            break;
        case String:
            readFormulaText(record);
            break;
        default:
            break;
        }
    }

    // A formula's text result comes in the record after the formula's, before
    // any other cell.
    void checkFormulaTextCame() const {
        if (m_pending)
            throw damagedAt(m_pending->row, m_pending->column,
                            QStringLiteral("公式的文字结果缺失。"));
    }

private:
    struct Place {
        int row; // from 1
        int column;
    };

    SheetError damagedAt(int row, int column, const QString& why) const {
        return SheetError::damagedXls(m_globals.kind, place(row, column) + u'：' + why);
    }
    QString place(int row, int column) const {
        return sheetPlace(m_globals.sheetName) + cellPlace(row, column);
    }
    QString rowPlace(int row) const {
        return sheetPlace(m_globals.sheetName) + QStringLiteral("第 %1 行").arg(row);
    }

    // A cell's row and column, as its record begins with them. Data cut
    // short names as much of the place as came before the cut.
    Place position(BiffData& data) const {
        data.setPlace(sheetPlace(m_globals.sheetName));
        const int row = data.u16() + 1;
        data.setPlace(rowPlace(row));
        const Place at{row, data.u16() + 1};
        checkColumn(at);
        data.setPlace(place(at.row, at.column));
        return at;
    }

    void checkColumn(Place at) const {
        if (at.column > maxSheetColumns)
            throw SheetError::damagedXls(
                m_globals.kind,
                rowPlace(at.row) + QStringLiteral("：列号 %1 超出工作表。").arg(at.column));
    }

    void put(Place at, Cell cell) {
        m_limits.checkRoomForCell(qint64(m_out.size()));
        m_out.push_back({at.row, at.column, std::move(cell)});
    }

    Cell number(double value, quint16 style, Place at) const {
        if (!std::isfinite(value))
            throw damagedAt(at.row, at.column, QStringLiteral("数值无效。"));
        if (m_globals.isDate(style))
            if (const auto when = fromSerial(value, m_globals.date1904))
                return {CellType::Date, *when};
        return {CellType::Number, value};
    }

    Cell error(quint8 code, Place at) const {
        const QString text = errorText(code);
        if (text.isEmpty())
            throw damagedAt(at.row, at.column, QStringLiteral("错误值代码 %1 无效。").arg(code));
        return {CellType::Error, text};
    }

    void readCell(const BiffRecord& record) {
        checkFormulaTextCame();
        BiffData data(record);
        const Place at = position(data);
        readCellData(record, data, at);
    }

    void readCellData(const BiffRecord& record, BiffData& data, Place at) {
        const quint16 style = data.u16();
        switch (record.type) {
        case LabelSst: {
            const quint32 index = data.u32();
            if (index >= quint32(m_globals.strings.size()))
                throw damagedAt(at.row, at.column,
                                QStringLiteral("共享文字编号 %1 无效。").arg(index));
            put(at, {CellType::Text, m_globals.strings.at(index)});
            break;
        }
        case Label:
        case RString:
            put(at, {CellType::Text, data.text16()});
            break;
        case Number:
            put(at, number(data.f64(), style, at));
            break;
        case Rk:
            put(at, number(rkNumber(data.u32()), style, at));
            break;
        case BoolErr: {
            const quint8 value = data.u8();
            put(at, data.u8() ? error(value, at) : Cell{CellType::Bool, value != 0});
            break;
        }
        case Formula:
            readFormulaResult(data, style, at);
            break;
        default:
            break;
        }
    }

    // The result a formula was saved with: a number in eight bytes, or, where
    // the last two are 0xFFFF, a kind in the first: a text (in the record
    // that follows), a logical value, an error, or an empty text.
    void readFormulaResult(BiffData& data, quint16 style, Place at) {
        if (m_cells == Cells::FreeXlMisreads) {
            put(at, {CellType::Unreadable, kOldFormula});
            return;
        }
        const QByteArrayView result = data.bytes(8);
        if (qFromLittleEndian<quint16>(result.data() + 6) != 0xFFFF) {
            put(at, number(std::bit_cast<double>(qFromLittleEndian<quint64>(result.data())), style,
                           at));
            return;
        }
        const quint8 value = quint8(result[2]);
        switch (quint8(result[0])) {
        case 0:
            m_pending = at;
            break;
        case 1:
            put(at, {CellType::Bool, value != 0});
            break;
        case 2:
            put(at, error(value, at));
            break;
        case 3:
            put(at, {CellType::Text, QString()});
            break;
        default:
            throw damagedAt(at.row, at.column,
                            QStringLiteral("公式结果的类型 %1 无效。").arg(quint8(result[0])));
        }
    }

    void readFormulaText(const BiffRecord& record) {
        if (!m_pending)
            return;
        const Place at = *m_pending;
        m_pending.reset();
        BiffData data(record);
        data.setPlace(place(at.row, at.column));
        put(at, {CellType::Text, data.text16()});
    }

    // Numbers of neighbouring cells of one row: the row, the first column,
    // a style and a number for each cell, the last column.
    void readNumbers(const BiffRecord& record) {
        checkFormulaTextCame();
        const qsizetype size = record.data.size();
        if (size < 6 || (size - 6) % 6 != 0) {
            // Named by the row and first column, where the record holds them.
            BiffData head(record);
            QString where = sheetPlace(m_globals.sheetName);
            if (size >= 4) {
                const int row = head.u16() + 1;
                where = place(row, head.u16() + 1);
            } else if (size >= 2) {
                where = rowPlace(head.u16() + 1);
            }
            throw SheetError::damagedXls(
                m_globals.kind,
                where + QStringLiteral("：位置 %1 的记录长度 %2 无效。").arg(record.at).arg(size));
        }
        BiffData data(record);
        const quint16 row = data.u16();
        const quint16 first = data.u16();
        for (qsizetype i = 0; i < (size - 6) / 6; ++i) {
            const Place at{row + 1, first + int(i) + 1};
            checkColumn(at);
            const quint16 style = data.u16();
            put(at, number(rkNumber(data.u32()), style, at));
        }
    }

    const Globals& m_globals;
    const ReadLimits& m_limits;
    std::vector<Sheet::Entry>& m_out;
    Cells m_cells;
    std::optional<Place> m_pending; // a formula whose text is still to come
};

// Whether a worksheet's records begin at `at`.
bool worksheetBegins(QByteArrayView stream, XlsKind kind, qint64 at) {
    if (at < 0 || at >= stream.size())
        return false;
    BiffStream records(stream, kind, at);
    BiffRecord record;
    return records.next(record) && record.type == Bof && streamKind(record) == kWorksheetStream;
}

SheetError sheetMissing(XlsKind kind, const QString& name) {
    return SheetError::damagedXls(
        kind, sheetPlace(name) + QStringLiteral("不在文件中：工作簿列出了它，却找不到它的数据。"));
}

// Runs `read` on each record of the worksheet that begins at `at`, up to
// its end; a chart inside the sheet brings records of its own, between a BOF
// and an EOF of its own, which are passed over. Throws SheetError when no
// worksheet begins there.
template <typename Read>
void forEachSheetRecord(QByteArrayView stream, XlsKind kind, qint64 at, const QString& name,
                        Read read) {
    if (!worksheetBegins(stream, kind, at))
        throw sheetMissing(kind, name);
    BiffStream records(stream, kind, at);
    BiffRecord record;
    records.next(record);
    for (int depth = 1; depth > 0 && records.next(record);) {
        if (record.type == Bof)
            ++depth;
        else if (record.type == Eof)
            --depth;
        else if (depth == 1)
            read(record);
    }
}

void readSheetRecords(QByteArrayView stream, const Globals& globals, CellRecords& cells) {
    forEachSheetRecord(stream, globals.kind, globals.sheetAt, globals.sheetName,
                       [&](const BiffRecord& record) { cells.read(record); });
    cells.checkFormulaTextCame();
}

// The sheets an older workbook stream lists, in order, wherever the list
// stands (as FreeXL takes them), named in the workbook's code page.
std::vector<ListedSheet> oldListedSheets(QByteArrayView stream) {
    BiffStream records(stream, XlsKind::Excel5);
    BiffRecord record;
    int codePage = 1252;
    std::vector<ListedSheet> sheets;
    while (records.next(record)) {
        BiffData data(record);
        if (record.type == CodePage) {
            codePage = data.u16();
        } else if (record.type == BoundSheet) {
            const qint64 at = data.u32();
            data.skip(2); // whether it is hidden, and its kind
            const QByteArrayView name = data.bytes(data.u8());
            sheets.push_back(
                {platform::richtext::CodePage::decode(name.toByteArray(), codePage), at});
        }
    }
    return sheets;
}

} // namespace

bool isBiff8(QByteArrayView stream) {
    return stream.size() >= 6 && qFromLittleEndian<quint16>(stream.data()) == Bof &&
           qFromLittleEndian<quint16>(stream.data() + 2) >= 2 &&
           qFromLittleEndian<quint16>(stream.data() + 4) == kBiff8;
}

Sheet readBiff8(QByteArrayView stream, const ReadLimits& limits) {
    const Globals globals = readGlobals(stream, limits);
    if (globals.sheetAt < 0)
        throw SheetError::noWorksheet();
    std::vector<Sheet::Entry> entries;
    CellRecords cells(globals, limits, entries, CellRecords::Cells::All);
    readSheetRecords(stream, globals, cells);
    return Sheet(globals.sheetName, std::move(entries));
}

ListedSheet firstOldSheet(QByteArrayView stream) {
    const std::vector<ListedSheet> sheets = oldListedSheets(stream);
    if (sheets.empty())
        throw SheetError::noWorksheet();
    if (!worksheetBegins(stream, XlsKind::Excel5, sheets.front().at))
        throw sheetMissing(XlsKind::Excel5, sheets.front().name);
    return sheets.front();
}

std::vector<Sheet::Entry> freeXlMisreads(QByteArrayView stream, const ListedSheet& sheet,
                                         const ReadLimits& limits) {
    Globals globals;
    globals.kind = XlsKind::Excel5;
    globals.sheetName = sheet.name;
    globals.sheetAt = sheet.at;
    std::vector<Sheet::Entry> entries;
    CellRecords cells(globals, limits, entries, CellRecords::Cells::FreeXlMisreads);
    readSheetRecords(stream, globals, cells);
    return entries;
}

std::optional<FarCell> cellBeyondFreeXl(QByteArrayView stream) {
    for (const ListedSheet& sheet : oldListedSheets(stream)) {
        if (!worksheetBegins(stream, XlsKind::Excel5, sheet.at))
            continue;
        bool sized = false;
        int rows = 0;
        int columns = 0;
        forEachSheetRecord(stream, XlsKind::Excel5, sheet.at, sheet.name,
                           [&](const BiffRecord& record) {
                               switch (record.type) {
                               case Dimension:
                                   sized = true;
                                   break;
                               // The cells FreeXL sizes a sheet by; of a run
                               // of numbers, the first.
                               case Number:
                               case BoolErr:
                               case Rk:
                               case MulRk:
                               case Label:
                                   if (record.data.size() >= 4) {
                                       BiffData data(record);
                                       rows = std::max(rows, data.u16() + 1);
                                       columns = std::max(columns, data.u16() + 1);
                                   }
                                   break;
                               default:
                                   break;
                               }
                           });
        if (!sized && qint64(rows) * columns > kFreeXlMaxCells)
            return FarCell{sheet.name, rows, columns};
    }
    return std::nullopt;
}

} // namespace platform::sheets
