#include "sheet_wire.h"

#include "platform/sheets/cell_reference.h"
#include "platform/sheets/sheet_error.h"

#include <QDateTime>
#include <QtEndian>

#include <bit>

namespace platform::sheets {

namespace {

enum Answer : quint8 { SheetAnswer = 1, RefusalAnswer = 2 };

class Writer {
public:
    template <typename T> void put(T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof(T));
    }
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

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    template <typename T> T take() { return qFromLittleEndian<T>(bytesOf(sizeof(T)).data()); }
    QString takeText() {
        const QByteArrayView utf8 = bytesOf(take<quint32>());
        return QString::fromUtf8(utf8);
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView bytesOf(quint64 n) {
        if (n > quint64(m_bytes.size() - m_at))
            throw garbled();
        const QByteArrayView part = m_bytes.sliced(m_at, qsizetype(n));
        m_at += qsizetype(n);
        return part;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

void putCell(Writer& out, const Cell& cell) {
    out.put<quint8>(quint8(cell.type));
    switch (cell.type) {
    case CellType::Text:
    case CellType::Error:
    case CellType::Unreadable:
        out.putText(cell.value.toString());
        break;
    case CellType::Number:
        out.put<quint64>(std::bit_cast<quint64>(cell.value.toDouble()));
        break;
    case CellType::Date:
        out.put<qint64>(cell.value.toDateTime().toMSecsSinceEpoch());
        break;
    case CellType::Bool:
        out.put<quint8>(cell.value.toBool());
        break;
    case CellType::Empty:
        break;
    }
}

Cell takeCell(Reader& in) {
    switch (CellType(in.take<quint8>())) {
    case CellType::Empty:
        return {};
    case CellType::Text:
        return {CellType::Text, in.takeText()};
    case CellType::Error:
        return {CellType::Error, in.takeText()};
    case CellType::Unreadable:
        return {CellType::Unreadable, in.takeText()};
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

} // namespace

QByteArray encodeSheet(const Sheet& sheet) {
    Writer out;
    out.put<quint8>(SheetAnswer);
    out.putText(sheet.name());
    out.put<quint32>(quint32(sheet.entries().size()));
    for (const Sheet::Entry& e : sheet.entries()) {
        out.put<qint32>(e.row);
        out.put<qint32>(e.column);
        putCell(out, e.cell);
    }
    return out.bytes();
}

QByteArray encodeRefusal(const QString& reason) {
    Writer out;
    out.put<quint8>(RefusalAnswer);
    out.putText(reason);
    return out.bytes();
}

Sheet decodeSheet(QByteArrayView bytes, const ReadLimits& limits) {
    Reader in(bytes);
    const quint8 answer = in.take<quint8>();
    if (answer == RefusalAnswer) {
        const QString reason = in.takeText();
        if (reason.isEmpty() || !in.atEnd())
            throw garbled();
        throw SheetError(reason);
    }
    if (answer != SheetAnswer)
        throw garbled();
    QString name = in.takeText();
    const quint32 count = in.take<quint32>();
    std::vector<Sheet::Entry> entries;
    for (quint32 i = 0; i < count; ++i) {
        limits.checkRoomForCell(qint64(entries.size()));
        const qint32 row = in.take<qint32>();
        const qint32 column = in.take<qint32>();
        if (row < 1 || row > maxSheetRows || column < 1 || column > maxSheetColumns)
            throw garbled();
        entries.push_back({row, column, takeCell(in)});
    }
    if (!in.atEnd())
        throw garbled();
    return Sheet(std::move(name), std::move(entries));
}

} // namespace platform::sheets
