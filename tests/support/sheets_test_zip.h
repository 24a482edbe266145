#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Zip files and .xlsx packages made by hand, to feed the workbook reader
// what no spreadsheet writes.
namespace sheets_test {

struct ZipEntry {
    QString name;
    QByteArray data;
    // A size for the directory to state instead of the real one.
    std::optional<quint64> statedSize = std::nullopt;
};

void writeZip(const QString& path, const QList<ZipEntry>& entries);

// The parts of a small .xlsx whose first sheet, "表一", holds sheetData
// (the XML inside <sheetData>), with shared strings and styles: string 0 is
// "甲", 1 is "乙"; style 1 is the built-in date format 14, style 2 the custom
// date format "yyyy.mm.dd", style 3 the number format "0.00".
QMap<QString, QByteArray> workbookParts(const QByteArray& sheetData);

void writeParts(const QString& path, const QMap<QString, QByteArray>& parts);

} // namespace sheets_test
