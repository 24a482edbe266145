/*
 * Turns a Sheet into the bytes the .xls reader's process sends back, and turns those bytes back
 * into a Sheet. encodeSheet and encodeRefusal build a whole answer at once with Writer.
 * SheetDecoder takes the answer as it arrives, one item per call of takeNext, and keeps any
 * unfinished item's bytes in m_pending. Its stage moves from Kind to Done, and finish() hands the
 * collected entries to the Sheet constructor only once Done is reached.
 */
#include "sheet_wire.h"

#include "platform/sheets/cell_reference.h"
#include "platform/sheets/sheet_error.h"

#include <QDateTime>
#include <QHash>
#include <QtEndian>

#include <bit>
#include <utility>

namespace platform::sheets {

namespace {

enum Answer : quint8 { SheetAnswer = 1, RefusalAnswer = 2 };

// Far above what one text of a workbook takes: a cell holds 32,767
// characters, a record's count allows 65,535, three bytes each at most.
constexpr quint32 kMaxTextBytes = 1 << 20;

// Must name the same types as putCell's text cases. TextTable makes one ref for each cell passing
// this test, and putCell uses one for each text case, so a mismatch shifts every later text.
bool holdsText(CellType type) {
    return type == CellType::Text || type == CellType::Error || type == CellType::Unreadable;
}

class Writer {
public:
    template <typename T> void put(T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof(T));
    }
    // A text is its UTF-8 length as a little-endian quint32, then its bytes: "ab" becomes 02 00 00
    // 00 61 62.
    void putText(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        put<quint32>(quint32(utf8.size()));
        m_bytes.append(utf8);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

SheetError garbled() {
    return SheetError(QStringLiteral("读取程序送回的数据无效。"));
}

// The table of the texts a sheet's cells hold, each once: cells that share
// a text's characters (one shared text of the workbook) share its entry.
class TextTable {
public:
    explicit TextTable(const Sheet& sheet) {
        for (const Sheet::Entry& e : sheet.entries()) {
            if (!holdsText(e.cell.type))
                continue;
            const QString text = e.cell.value.toString();
            // Keyed by the address of the characters and their length, not by content: only
            // QStrings sharing storage merge, and two equal texts held apart get two entries.
            const Key key{quintptr(text.constData()), text.size()};
            auto at = m_index.constFind(key);
            if (at == m_index.cend()) {
                at = m_index.insert(key, quint32(m_texts.size()));
                m_texts.append(text);
            }
            m_refs.push_back(*at);
        }
    }
    const QStringList& texts() const { return m_texts; }
    // The entries of the text cells, in the sheet's order.
    const std::vector<quint32>& refs() const { return m_refs; }

private:
    using Key = std::pair<quintptr, qsizetype>;
    QHash<Key, quint32> m_index;
    QStringList m_texts;
    std::vector<quint32> m_refs;
};

void putCell(Writer& out, const Cell& cell, const std::vector<quint32>& refs, size_t& ref) {
    out.put<quint8>(quint8(cell.type));
    switch (cell.type) {
    case CellType::Text:
    case CellType::Error:
    case CellType::Unreadable:
        // ref advances only here, so it stays in step with refs while cells come in the order
        // TextTable read them.
        out.put<quint32>(refs[ref++]);
        break;
    case CellType::Number:
        // The raw bit pattern crosses, so NaN, infinities and -0 arrive as they left.
        out.put<quint64>(std::bit_cast<quint64>(cell.value.toDouble()));
        break;
    case CellType::Date:
        out.put<qint64>(cell.value.toDateTime().toMSecsSinceEpoch());
        break;
    case CellType::Bool:
        // Written as 0 or 1; the decoder takes any nonzero byte as true.
        out.put<quint8>(cell.value.toBool());
        break;
    case CellType::Empty:
        break;
    }
}

} // namespace

// Reads one item from the bytes at hand; one that is not whole yet throws
// Short, and is read again from its start when more bytes came.
class SheetDecoder::Reader {
public:
    struct Short {};

    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    template <typename T> T take() { return qFromLittleEndian<T>(bytesOf(sizeof(T)).data()); }
    QString takeText() {
        const quint32 size = take<quint32>();
        // Checked before waiting for the bytes, so a wild length fails at once instead of leaving
        // the decoder waiting for up to 4 GB.
        if (size > kMaxTextBytes)
            throw garbled();
        return QString::fromUtf8(bytesOf(size));
    }
    qsizetype position() const { return m_at; }

private:
    QByteArrayView bytesOf(quint64 n) {
        if (n > quint64(m_bytes.size() - m_at))
            throw Short{};
        const QByteArrayView part = m_bytes.sliced(m_at, qsizetype(n));
        m_at += qsizetype(n);
        return part;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// Layout: answer byte, sheet name, text count, the texts, cell count, then for each cell row and
// column as qint32, a type byte and its payload.
QByteArray encodeSheet(const Sheet& sheet) {
    const TextTable table(sheet);
    Writer out;
    out.put<quint8>(SheetAnswer);
    out.putText(sheet.name());
    out.put<quint32>(quint32(table.texts().size()));
    for (const QString& text : table.texts())
        out.putText(text);
    out.put<quint32>(quint32(sheet.entries().size()));
    size_t ref = 0;
    for (const Sheet::Entry& e : sheet.entries()) {
        out.put<qint32>(e.row);
        out.put<qint32>(e.column);
        putCell(out, e.cell, table.refs(), ref);
    }
    return out.bytes();
}

// The decoder takes an empty reason as garbled, so reason must hold text.
QByteArray encodeRefusal(const QString& reason) {
    Writer out;
    out.put<quint8>(RefusalAnswer);
    out.putText(reason);
    return out.bytes();
}

SheetDecoder::SheetDecoder(const ReadLimits& limits) : m_limits(limits) {
}

void SheetDecoder::feed(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (m_stage == Stage::Done)
        throw garbled();
    m_pending.append(bytes);
    qsizetype used = 0;
    while (m_stage != Stage::Done) {
        // Each pass starts a fresh Reader at the first unused byte, so a Short leaves used at the
        // start of the unfinished item, which is read again from there on the next feed.
        Reader in(QByteArrayView(m_pending).sliced(used));
        try {
            takeNext(in);
        } catch (const Reader::Short&) {
            break;
        }
        used += in.position();
    }
    m_pending.remove(0, used);
    // Bytes left after the last item cannot belong to an answer the encoder writes.
    if (m_stage == Stage::Done && !m_pending.isEmpty())
        throw garbled();
}

Cell SheetDecoder::takeCell(Reader& in) const {
    // The byte is cast unchecked; a value naming no CellType falls out of the switch to the throw
    // at the end.
    const auto type = CellType(in.take<quint8>());
    switch (type) {
    case CellType::Empty:
        return {};
    case CellType::Text:
    case CellType::Error:
    case CellType::Unreadable: {
        const quint32 index = in.take<quint32>();
        if (index >= quint32(m_texts.size()))
            throw garbled();
        return {type, m_texts.at(index)};
    }
    case CellType::Number:
        return {CellType::Number, std::bit_cast<double>(in.take<quint64>())};
    case CellType::Date: {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(in.take<qint64>(), Qt::UTC);
        if (!when.isValid())
            throw garbled();
        return {CellType::Date, when};
    }
    case CellType::Bool:
        return {CellType::Bool, in.take<quint8>() != 0};
    }
    throw garbled();
}

// Each case takes all of its item's bytes before changing any member. A Short thrown midway
// therefore leaves the decoder as it was, and the retry from the item's start works. A new stage
// must keep that order.
void SheetDecoder::takeNext(Reader& in) {
    switch (m_stage) {
    case Stage::Kind: {
        const quint8 answer = in.take<quint8>();
        if (answer != SheetAnswer && answer != RefusalAnswer)
            throw garbled();
        m_stage = answer == SheetAnswer ? Stage::Name : Stage::Reason;
        return;
    }
    case Stage::Reason:
        m_reason = in.takeText();
        if (m_reason.isEmpty())
            throw garbled();
        m_stage = Stage::Done;
        return;
    case Stage::Name:
        m_name = in.takeText();
        m_stage = Stage::TextCount;
        return;
    case Stage::TextCount:
        m_textCount = in.take<quint32>();
        m_stage = Stage::Texts;
        return;
    case Stage::Texts:
        // Met without reading a byte; with a count of 0 this is the first call in this stage.
        if (quint32(m_texts.size()) == m_textCount) {
            m_stage = Stage::CellCount;
            return;
        }
        // Texts count against maxCells too, so once 4,000,000 texts are held the next one is
        // refused.
        m_limits.checkRoomForCell(m_texts.size());
        m_texts.append(in.takeText());
        return;
    case Stage::CellCount:
        m_cellCount = in.take<quint32>();
        m_stage = m_cellCount == 0 ? Stage::Done : Stage::Cells;
        return;
    case Stage::Cells: {
        m_limits.checkRoomForCell(qint64(m_entries.size()));
        const qint32 row = in.take<qint32>();
        const qint32 column = in.take<qint32>();
        if (row < 1 || row > maxSheetRows || column < 1 || column > maxSheetColumns)
            throw garbled();
        m_entries.push_back({row, column, takeCell(in)});
        if (quint32(m_entries.size()) == m_cellCount)
            m_stage = Stage::Done;
        return;
    }
    case Stage::Done:
        break;
    }
}

// Only a whole answer reaches Done, so an answer cut anywhere, even between items, throws here.
Sheet SheetDecoder::finish() {
    if (m_stage != Stage::Done)
        throw garbled();
    // A refusal reaches Done with m_reason set (an empty reason was refused), and its text becomes
    // the user's message.
    if (!m_reason.isEmpty())
        throw SheetError(m_reason);
    return Sheet(std::move(m_name), std::move(m_entries));
}

Sheet decodeSheet(QByteArrayView bytes, const ReadLimits& limits) {
    SheetDecoder decoder(limits);
    decoder.feed(bytes);
    return decoder.finish();
}

} // namespace platform::sheets
