/*
 * Builds a flat OpenDocument spreadsheet as one XML text. Each Cell becomes a table cell element
 * according to its kind, and the rows are joined into a body. The body goes into a fixed document
 * that declares one date style, which date formulas use. The file is written whole as UTF-8, or a
 * std::runtime_error is thrown.
 */
#include "support/flat_ods.h"

#include <QFile>

#include <stdexcept>

namespace flat_ods {

namespace {

QString attribute(const QString& value) {
    // toHtmlEscaped escapes &, <, > and ", so a value can stand inside a double-quoted attribute.
    return value.toHtmlEscaped();
}

QString cellXml(const Cell& cell) {
    switch (cell.kind) {
    case Cell::Kind::Text:
        // Text goes, escaped, into a paragraph inside the cell.
        return QStringLiteral(R"(<table:table-cell office:value-type="string"><text:p>%1</text:p>)"
                              R"(</table:table-cell>)")
            .arg(cell.value.toHtmlEscaped());
    case Cell::Kind::Number:
        // The value goes in unescaped; a value made by number() holds only digits, a sign, a point
        // and an exponent.
        return QStringLiteral(R"(<table:table-cell office:value-type="float" office:value="%1"/>)")
            .arg(cell.value);
    case Cell::Kind::Formula:
        // The "of:" prefix marks OpenFormula. A formula such as "=[.A4]" passes through the
        // escaping unchanged.
        return QStringLiteral(R"(<table:table-cell table:formula="of:%1"/>)")
            .arg(attribute(cell.value));
    case Cell::Kind::DateFormula:
        // The style name points at the "日期" cell style declared in the document, which shows the
        // result as year-month-day.
        return QStringLiteral(
                   R"(<table:table-cell table:style-name="日期" table:formula="of:%1"/>)")
            .arg(attribute(cell.value));
    }
    // A kind outside the four gives no cell at all.
    return {};
}

} // namespace

Cell text(const QString& value) {
    return {Cell::Kind::Text, value};
}

Cell number(double value) {
    // Seventeen significant digits let a double read back exactly: 0.1 is written as
    // 0.10000000000000001.
    return {Cell::Kind::Number, QString::number(value, 'g', 17)};
}

Cell formula(const QString& openFormula) {
    return {Cell::Kind::Formula, openFormula};
}

Cell dateFormula(const QString& openFormula) {
    return {Cell::Kind::DateFormula, openFormula};
}

void write(const QString& path, const QString& sheetName, const QList<QList<Cell>>& rows) {
    QString body;
    for (const QList<Cell>& row : rows) {
        body += QStringLiteral("<table:table-row>");
        for (const Cell& cell : row)
            body += cellXml(cell);
        body += QStringLiteral("</table:table-row>\n");
    }
    // A single arg call with two values fills %1 and %2 in one pass, so a "%1" inside a cell's
    // text is not replaced again.
    const QString document =
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?>)"
            "\n"
            R"(<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
            R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
            R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
            R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
            R"(xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" )"
            R"(xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" )"
            R"(office:mimetype="application/vnd.oasis.opendocument.spreadsheet">)"
            R"(<office:automatic-styles><number:date-style style:name="年月日">)"
            R"(<number:year number:style="long"/><number:text>-</number:text>)"
            R"(<number:month number:style="long"/><number:text>-</number:text>)"
            R"(<number:day number:style="long"/></number:date-style>)"
            R"(<style:style style:name="日期" style:family="table-cell" )"
            R"(style:data-style-name="年月日"/></office:automatic-styles>)"
            R"(<office:body><office:spreadsheet><table:table table:name="%1">)"
            "\n%2</table:table></office:spreadsheet></office:body></office:document>\n")
            .arg(attribute(sheetName), body);
    QFile file(path);
    // A file that cannot be opened or written throws, naming the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace flat_ods
