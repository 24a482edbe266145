#pragma once

// The floors of the workbook benchmarks: libxlsxwriter writing cells itself,
// and the least any reader of an .xlsx file does.

#include <QByteArray>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

// A worksheet "日常收支" with the money sheet's formats on its row number,
// date and amount columns.
inline lxw_worksheet* moneyWorksheet(lxw_workbook* wb) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "日常收支");
    auto format = [wb](const char* code, uint8_t align) {
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, code);
        format_set_align(f, align);
        return f;
    };
    worksheet_set_column(ws, 0, 0, LXW_DEF_COL_WIDTH, format("000", LXW_ALIGN_LEFT));
    worksheet_set_column(ws, 2, 2, LXW_DEF_COL_WIDTH, format("yyyy.mm.dd", LXW_ALIGN_LEFT));
    worksheet_set_column(ws, 3, 3, LXW_DEF_COL_WIDTH, format("0.00", LXW_ALIGN_RIGHT));
    return ws;
}

// Inflating the shared strings and the first sheet and running every XML
// token by, keeping nothing.
inline qint64 bareXlsxPass(const QByteArray& path) {
    qint64 tokens = 0;
    unzFile zip = unzOpen64(path.constData());
    for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        unzLocateFile(zip, part, 0);
        unzOpenCurrentFile(zip);
        QByteArray xml;
        char buffer[1 << 16];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            xml.append(buffer, n);
        unzCloseCurrentFile(zip);
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
    }
    unzClose(zip);
    return tokens;
}
