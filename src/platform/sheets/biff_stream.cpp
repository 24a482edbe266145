/*
 * Reads an .xls workbook stream record by record, then the fields inside one record. BiffStream
 * gives each record with the CONTINUE records after it joined into one buffer, noting where each
 * continuation began. BiffData walks that data with a cursor, checks every read against its end
 * and throws SheetError naming the record's position. A BiffData keeps a reference to its
 * BiffRecord, so the record must outlive it.
 */
#include "biff_stream.h"

#include "platform/sheets/sheet_error.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace platform::sheets {

namespace {

// The type of a CONTINUE record, which carries on the data of the record before it.
constexpr quint16 kContinue = 0x003C;

enum TextFlags : quint8 { TwoBytes = 0x01, Phonetic = 0x04, Runs = 0x08 };

quint16 u16At(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.data() + at);
}

} // namespace

BiffStream::BiffStream(QByteArrayView stream, XlsKind kind, qsizetype from)
    : m_stream(stream), m_kind(kind), m_at(from) {
}

bool BiffStream::next(BiffRecord& record) {
    // False only when fewer than four bytes are left; it throws when the data would run past the
    // stream, even while it only looks ahead at the next record.
    const auto header = [this](qsizetype at, quint16& type, qsizetype& length) {
        if (at + 4 > m_stream.size())
            return false;
        type = u16At(m_stream, at);
        length = u16At(m_stream, at + 2);
        if (at + 4 + length > m_stream.size())
            throw SheetError::damagedXls(
                m_kind, QStringLiteral("位置 %1 的记录长度 %2 无效。").arg(at).arg(length));
        return true;
    };
    qsizetype length = 0;
    if (!header(m_at, record.type, length))
        return false;
    record.at = m_at;
    record.kind = m_kind;
    record.continuations.clear();
    const QByteArrayView first = m_stream.sliced(m_at + 4, length);
    m_at += 4 + length;
    // Joined only when continued: most records are not.
    quint16 type = 0;
    qsizetype more = 0;
    // Looks ahead without moving m_at: a record with no CONTINUE after it keeps a view into the
    // stream and is never copied.
    if (!header(m_at, type, more) || type != kContinue) {
        record.data = first;
        return true;
    }
    // m_joined is reused, so this overwrites the joined data of the record read before.
    m_joined = first.toByteArray();
    while (header(m_at, type, more) && type == kContinue) {
        // An empty CONTINUE adds no offset, so the offsets rise strictly and can be
        // binary-searched.
        if (more > 0) {
            record.continuations.push_back(m_joined.size());
            m_joined.append(m_stream.sliced(m_at + 4, more));
        }
        m_at += 4 + more;
    }
    record.data = m_joined;
    return true;
}

BiffData::BiffData(const BiffRecord& record, qsizetype from) : m_record(record), m_at(from) {
}

SheetError BiffData::runsOut() const {
    const QString why = QStringLiteral("位置 %1 的记录中的数据不完整。").arg(m_record.at);
    // The place given by setPlace goes before the message, so the user learns which cell is
    // damaged.
    return SheetError::damagedXls(m_record.kind, m_place.isEmpty() ? why : m_place + u'：' + why);
}

QByteArrayView BiffData::bytes(qsizetype count) {
    // Compared as the room left rather than as m_at + count, so a large count cannot overflow.
    if (count > m_record.data.size() - m_at)
        throw runsOut();
    const QByteArrayView part = m_record.data.sliced(m_at, count);
    m_at += count;
    return part;
}

quint8 BiffData::u8() {
    return quint8(bytes(1)[0]);
}

quint16 BiffData::u16() {
    return qFromLittleEndian<quint16>(bytes(2).data());
}

quint32 BiffData::u32() {
    return qFromLittleEndian<quint32>(bytes(4).data());
}

double BiffData::f64() {
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes(8).data()));
}

void BiffData::skip(quint64 bytes) {
    // A phonetic block may claim up to 4 GB: compared before it is added.
    if (bytes > quint64(m_record.data.size() - m_at))
        throw runsOut();
    m_at += qsizetype(bytes);
}

bool BiffData::continuationAt(qsizetype at) const {
    return std::binary_search(m_record.continuations.begin(), m_record.continuations.end(), at);
}

QString BiffData::text(quint16 count) {
    const quint8 flags = u8();
    const quint16 runs = flags & Runs ? u16() : 0;
    const quint32 phonetic = flags & Phonetic ? u32() : 0;
    QString characters = this->characters(count, flags & TwoBytes);
    // Four bytes for each formatting run, widened so that the product cannot overflow.
    skip(4 * quint64(runs));
    skip(phonetic);
    return characters;
}

QString BiffData::characters(quint16 count, bool wide) {
    QString out;
    out.reserve(count);
    qsizetype left = count;
    while (left > 0) {
        // Characters going on in a continuation begin with their own flags,
        // so one text may be one byte a character in one record and two in
        // the next.
        if (continuationAt(m_at))
            wide = u8() & TwoBytes;
        const auto next =
            std::upper_bound(m_record.continuations.begin(), m_record.continuations.end(), m_at);
        const qsizetype end = next == m_record.continuations.end() ? m_record.data.size() : *next;
        const qsizetype width = wide ? 2 : 1;
        // Takes only whole characters up to the next continuation. For example, 5 one-byte
        // characters starting at 7 with a continuation at 10 take 3 here, and the flags byte at 10
        // then sets the width of the other 2.
        const qsizetype n = std::min(left, (end - m_at) / width);
        if (n == 0)
            throw runsOut(); // cut inside a character, or at the end of the data
        const QByteArrayView taken = bytes(n * width);
        if (wide) {
            const qsizetype start = out.size();
            out.resize(start + n);
            qFromLittleEndian<quint16>(taken.data(), n, out.data() + start);
        } else {
            out.append(QLatin1StringView(taken.data(), n));
        }
        left -= n;
    }
    return out;
}

} // namespace platform::sheets
