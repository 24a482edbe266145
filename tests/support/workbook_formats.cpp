/*
 * Reads an .xlsx package's styles part into an ordered list of cell styles, each a number format
 * and horizontal alignment, then gives every column in each of the first sheet's column entries
 * the style its index picks.
 */
#include "support/workbook_formats.h"

#include "platform/sheets/zip_package.h"

#include <QHash>
#include <QXmlStreamReader>

#include <stdexcept>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;

// Throws when the part is absent or will not open, failing the test.
QByteArray part(platform::sheets::ZipPackage& package, const QString& name) {
    std::unique_ptr<platform::sheets::ZipPart> data = package.open(name);
    if (!data || !data->open(QIODevice::ReadOnly))
        throw std::runtime_error("missing part " + name.toStdString());
    return data->readAll();
}

// The formats the spreadsheet knows by number, as far as our sheets use them.
QString builtInFormat(int id) {
    // An id not listed, such as 14, comes back as "built-in 14".
    static const QHash<int, QString> formats = {{0, {}}, {1, u"0"_s}, {2, u"0.00"_s}, {49, u"@"_s}};
    return formats.value(id, u"built-in %1"_s.arg(id));
}

} // namespace

std::map<int, ColumnStyle> columnStyles(const QString& path) {
    platform::sheets::ZipPackage package(path, 64 * 1024 * 1024);
    QHash<int, QString> customFormats;
    std::vector<ColumnStyle> styles;
    QXmlStreamReader xml(part(package, u"xl/styles.xml"_s));
    // Only xf elements inside cellXfs are kept, in order, so a column's style number indexes them.
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellStyles = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        // An xf finds its custom format only if that numFmt came earlier.
        if (xml.name() == u"numFmt")
            customFormats.insert(a.value("numFmtId"_L1).toInt(),
                                 a.value("formatCode"_L1).toString());
        else if (xml.name() == u"cellXfs")
            inCellStyles = true;
        else if (inCellStyles && xml.name() == u"xf") {
            const int id = a.value("numFmtId"_L1).toInt();
            styles.push_back(
                {customFormats.contains(id) ? customFormats.value(id) : builtInFormat(id), {}});
        } else if (inCellStyles && xml.name() == u"alignment")
            styles.back().alignment = a.value("horizontal"_L1).toString();
    }
    std::map<int, ColumnStyle> columns;
    QXmlStreamReader sheet(part(package, u"xl/worksheets/sheet1.xml"_s));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != u"col")
            continue;
        const auto a = sheet.attributes();
        const size_t style = a.value("style"_L1).toUInt();
        // Min 2, max 4 and style 1 give columns 2 to 4 the second kept style; an index past the
        // list adds nothing.
        for (int c = a.value("min"_L1).toInt(); c <= a.value("max"_L1).toInt(); ++c)
            if (style < styles.size())
                columns[c] = styles[style];
    }
    return columns;
}
