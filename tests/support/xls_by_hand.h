#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// .xls workbooks made by hand, to feed the reader what LibreOffice no longer
// writes (Excel 5.0/95) and what no spreadsheet writes at all.
namespace xls_test {

QByteArray u16(quint16 value);
QByteArray u32(quint32 value);
QByteArray f64(double value);

// A record: its type, its length, its data.
QByteArray record(quint16 type, const QByteArray& data);

// A text as Excel 97-2003 stores it: a 16-bit character count (8-bit with
// shortCount), a flags byte, the characters: one byte each when every one
// fits in a byte, else two.
QByteArray text(const QString& characters, bool shortCount = false);

// A text as Excel 5.0/95 stores it: a 16-bit count, then the bytes, here
// in code page 936 (GBK).
QByteArray oldText(const QString& characters);

// A cell record's row, column (both from 0) and style.
QByteArray cell(int row, int column, quint16 style = 0);

// An Excel 97-2003 workbook stream: its globals hold the date style 1 (the
// built-in format 14), the shared texts `sst` (each a record, the first the
// SST record itself, the others its continuations) and one worksheet,
// `sheetName`, whose records follow.
QByteArray biff8Workbook(const QString& sheetName, const QList<QByteArray>& sst,
                         const QByteArray& sheetRecords);

// An Excel 5.0/95 workbook stream, its texts in code page 936 (the page it
// declares may be another), one worksheet whose records follow, its size
// given as `rows` and `columns` (no record of its size when rows is 0).
QByteArray biff5Workbook(const QString& sheetName, const QByteArray& sheetRecords, int rows,
                         int columns, quint16 codePage = 936);

// The shared texts of an Excel 97-2003 workbook: the SST record, then the
// CONTINUE records its texts go on in (a text's characters too, each
// continuation beginning with their flags), for biff8Workbook.
QList<QByteArray> sharedTexts(const QStringList& texts);

// A cell showing shared text `index`: row and column from 0.
QByteArray sharedTextCell(int row, int column, quint32 index);

// The stream in an OLE2 compound file (version 3, 512-byte sectors) under
// `streamName`: "Workbook" in Excel 97-2003, "Book" before.
QByteArray compoundFile(const QByteArray& stream, const QString& streamName);

// Streams under their names, in this order in the directory after the root
// entry, at most three; an empty one holds no sector.
struct NamedStream {
    QString name;
    QByteArray bytes;
};
QByteArray compoundFile(const QList<NamedStream>& streams);

} // namespace xls_test
