#include "workbook_reader.h"

#include "platform/regular_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/xls_reader.h"
#include "platform/sheets/xls_reader_process.h"
#include "platform/sheets/xlsx_reader.h"

#include <QFile>

namespace platform::sheets {

namespace {

enum class Format { Xlsx, Xls, Other };

// A zip's first local header, and an OLE2 compound file's signature.
Format sniff(const QByteArray& head) {
    if (head.startsWith("PK\x03\x04"))
        return Format::Xlsx;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Format::Xls;
    return Format::Other;
}

// An .xls is read by the reader program, or here when `inProcess` says how
// FreeXL's part runs.
Sheet readFormat(const QString& path, const ReadLimits& limits, FreeXlRead inProcess) {
    QFile file;
    const QString refused = openRegularFile(file, path);
    if (!refused.isEmpty())
        throw SheetError(refused);
    switch (sniff(file.read(8))) {
    case Format::Xlsx:
        return readXlsx(path, limits);
    case Format::Xls:
        if (inProcess)
            return readXls(path, limits, inProcess);
        // The container is checked here too, where its fault is told
        // plainly rather than as the reader's refusal.
        return readXlsInReaderProcess(path, checkXls(path, limits), limits);
    case Format::Other:
        break;
    }
    throw SheetError::notWorkbook();
}

Sheet readNamingThePath(const QString& path, const ReadLimits& limits, FreeXlRead inProcess) {
    try {
        return readFormat(path, limits, inProcess);
    } catch (const SheetError& e) {
        throw SheetError(QStringLiteral("无法读取工作簿“%1”：%2").arg(path, e.message()));
    }
}

} // namespace

Sheet readWorkbook(const QString& path, const ReadLimits& limits) {
    return readNamingThePath(path, limits, nullptr);
}

Sheet readWorkbookInProcess(const QString& path, const ReadLimits& limits, FreeXlRead freeXl) {
    return readNamingThePath(path, limits, freeXl);
}

} // namespace platform::sheets
