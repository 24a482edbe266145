/*
 * Reads back a workbook the way LibreOffice Calc shows it: Calc converts the workbook to CSV, and
 * parseCalcCsv splits that text into rows of fields, each remembering whether it was quoted.
 * Quoted fields are text cells, unquoted ones numbers or dates in their cell's format.
 */
#include "support/calc_csv.h"

#include "support/libre_office.h"

#include <QFile>

// Quoted fields print in quotes, so a failing comparison shows txt apart from shown.
void PrintTo(const CalcField& f, std::ostream* os) {
    *os << (f.quoted ? "\"" : "") << f.text.toStdString() << (f.quoted ? "\"" : "");
}

CalcField txt(const char* t) {
    return {QString::fromUtf8(t), true};
}

CalcField shown(const char* t) {
    return {QString::fromUtf8(t), false};
}

// Traced on "a""b",1 and a newline: the quote opens the field and marks it quoted, the doubled
// quote adds one quote, the next quote closes, the comma stores txt a"b, the newline stores shown
// 1 and opens a new row, which is dropped at the end as empty.
QList<QList<CalcField>> parseCalcCsv(const QString& csv) {
    QList<QList<CalcField>> rows(1);
    CalcField field{{}, false};
    bool inQuotes = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"')
                field.text += csv[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                field.text += c;
        } else if (c == u'"') {
            // A field becomes quoted as soon as any quote opens in it.
            inQuotes = field.quoted = true;
        } else if (c == u',' || c == u'\n') {
            rows.last().append(field);
            field = {{}, false};
            if (c == u'\n')
                rows.append(QList<CalcField>());
        } else if (c != u'\r') {
            field.text += c;
        }
    }
    // A final line break leaves an empty last row, removed here; an empty csv gives no rows.
    if (rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QList<QList<CalcField>> calcShows(const QString& workbook, const QString& outFolder,
                                  QString* error) {
    // UTF-8, quoting text cells, as shown.
    const QString csvPath = LibreOffice::convert(
        workbook, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,true"),
        outFolder, error);
    // A failed conversion returns no rows, with *error left as convert set it.
    if (csvPath.isEmpty())
        return {};
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) {
        *error = csv.errorString();
        return {};
    }
    // Calc writes the CSV as UTF-8, per the filter options above.
    return parseCalcCsv(QString::fromUtf8(csv.readAll()));
}
