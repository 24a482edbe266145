#include "biff_records.h"

#include "platform/sheets/sheet_error.h"

#include <QtEndian>

namespace platform::sheets {

namespace {

constexpr qsizetype kMaxRecordData = 8224;
constexpr quint16 kBof = 0x0809;
constexpr quint16 kBiff8 = 0x0600;

// The records whose text FreeXL copies, and where their character count
// stands (its width in bytes, 2 or 1 in Excel 5 and 95). FreeXL reads only
// older workbooks' cells; an Excel 97-2003 cell is checked by its reader,
// which names the cell.
struct TextRecord {
    quint16 type;
    qsizetype countAt;
    qsizetype countBytes8; // in Excel 97-2003 files
    qsizetype countBytes5; // in Excel 5 and 95 files
    bool cell;
};

constexpr TextRecord kTextRecords[] = {
    {0x041E, 2, 2, 1, false}, // FORMAT: format index, then the code
    {0x0085, 6, 1, 1, false}, // BOUNDSHEET: position, state and kind, then the name
    {0x0204, 6, 2, 2, true},  // LABEL: row, column and style, then the text
};

quint16 u16(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.data() + at);
}

// Whether the text that starts at `at` with its count ends inside the
// record. Excel 97-2003 texts have a flags byte after the count whose lowest
// bit says two bytes a character.
bool textFits(QByteArrayView data, const TextRecord& text, bool biff8) {
    const qsizetype countBytes = biff8 ? text.countBytes8 : text.countBytes5;
    qsizetype at = text.countAt + countBytes;
    if (at > data.size())
        return false;
    qsizetype count = countBytes == 2 ? u16(data, text.countAt) : quint8(data[text.countAt]);
    if (biff8) {
        if (at + 1 > data.size())
            return false;
        if (quint8(data[at]) & 1)
            count *= 2;
        ++at;
    }
    return at + count <= data.size();
}

} // namespace

void checkBiffRecords(QByteArrayView stream, XlsKind kind) {
    bool biff8 = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const qsizetype length = u16(stream, at + 2);
        if (length > kMaxRecordData || at + 4 + length > stream.size())
            throw SheetError::damagedXls(
                kind, QStringLiteral("位置 %1 的记录长度 %2 无效。").arg(at).arg(length));
        const QByteArrayView data = stream.sliced(at + 4, length);
        if (at == 0) {
            if (type != kBof || length < 2)
                throw SheetError::damagedXls(kind, QStringLiteral("工作簿数据流的开头无效。"));
            biff8 = u16(data, 0) == kBiff8;
        }
        for (const TextRecord& text : kTextRecords)
            if (type == text.type && !(text.cell && biff8) && !textFits(data, text, biff8))
                throw SheetError::damagedXls(
                    kind, QStringLiteral("位置 %1 的记录中文字的长度超出记录。").arg(at));
        at += 4 + length;
    }
}

} // namespace platform::sheets
