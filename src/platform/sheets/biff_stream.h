#pragma once

#include "platform/sheets/sheet_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform::sheets {

// One record of an .xls workbook stream with the CONTINUE records after it,
// whose data carry its own on: a record holds at most 8,224 bytes, so a long
// text goes on in continuations.
struct BiffRecord {
    quint16 type = 0;
    qsizetype at = 0;                     // where it begins in the stream, for messages
    QByteArrayView data;                  // its data, the continuations' joined to it
    std::vector<qsizetype> continuations; // where in data each continuation began
    XlsKind kind = XlsKind::Excel97;      // the stream's, for messages
};

// The records of a workbook stream, from a position on. Throws SheetError
// for a record that runs past the stream. A record's data stay valid until
// the next record is read.
class BiffStream {
public:
    BiffStream(QByteArrayView stream, XlsKind kind, qsizetype from = 0);
    // False at the end of the stream.
    bool next(BiffRecord& record);

private:
    QByteArrayView m_stream;
    XlsKind m_kind;
    qsizetype m_at;
    QByteArray m_joined;
};

// Reads a record's data in order, across its continuations. Every read is
// checked against the data; one past it throws SheetError.
class BiffData {
public:
    explicit BiffData(const BiffRecord& record, qsizetype from = 0);

    bool atEnd() const { return m_at >= m_record.data.size(); }
    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    QByteArrayView bytes(qsizetype count);
    void skip(quint64 bytes);
    // Names the cell a record holds in the message of data cut short.
    void setPlace(const QString& place) { m_place = place; }

    // A text as Excel 97-2003 stores it: its character count (16 bits, or 8
    // in a sheet's name), a flags byte (two bytes a character, formatting
    // runs, phonetic data), then the characters, then the runs and the
    // phonetic data, which are skipped. Where the characters go on in a
    // continuation, it begins with a flags byte of its own.
    QString text16() { return text(u16()); }
    QString text8() { return text(u8()); }

private:
    QString text(quint16 count);
    QString characters(quint16 count, bool wide);
    SheetError runsOut() const;
    bool continuationAt(qsizetype at) const;

    const BiffRecord& m_record;
    qsizetype m_at;
    QString m_place;
};

} // namespace platform::sheets
