#include "fuzz_entries.h"

#include "freexl_child.h"

#include "platform/ini_file.h"
#include "platform/richtext/body_loader.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace fuzz {

namespace {

using namespace platform::richtext;

// save(load(save(d))) == save(d), the promise of our own format.
QString nativeReadsBack(const QTextDocument& doc) {
    const QByteArray saved = NativeFormat::save(doc);
    QTextDocument back;
    const LoadResult r = NativeFormat::load(saved, back);
    if (!r.ok())
        return QStringLiteral("its native body does not read: ") + r.message;
    if (NativeFormat::save(back) != saved)
        return QStringLiteral("its native body reads back different");
    return {};
}

// Writes the input where the readers that take a path find it.
QString inputFile(const QByteArray& data, const QString& name) {
    static const QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return {};
    return path;
}

// Section, key and value of every entry, in file order.
QStringList entries(const platform::IniFile& ini) {
    QStringList all;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            all << section << key << ini.readString(section, key);
    return all;
}

} // namespace

QString rtfReader(const QByteArray& data) {
    QTextDocument doc;
    const LoadResult loaded = RtfReader::load(data, doc);
    if (!loaded.ok())
        return doc.isEmpty() ? QString() : QStringLiteral("a failed load left content");

    QTextDocument pasted;
    QTextCursor cursor(&pasted);
    cursor.insertText(QStringLiteral("粘贴前"));
    if (!RtfReader::insert(data, cursor).ok())
        return QStringLiteral("it opens but does not paste");

    if (const QString broken = nativeReadsBack(doc); !broken.isEmpty())
        return broken;
    if (const QString broken = nativeReadsBack(pasted); !broken.isEmpty())
        return QStringLiteral("pasted: ") + broken;
    QTextDocument again;
    const LoadResult r = RtfReader::load(RtfWriter::write(doc), again);
    return r.ok() ? QString() : QStringLiteral("our RTF of it does not read: ") + r.message;
}

QString bodyLoader(const QByteArray& data) {
    // The bytes as a stored body, then as the document inside our format,
    // which random bytes would rarely reach through the packing.
    static const QByteArray header = NativeFormat::save(QTextDocument()).left(10);
    const QByteArray inside = header + qCompress(data);
    for (const QByteArray& body : {data, inside}) {
        QTextDocument doc;
        const LoadResult loaded = BodyLoader::load(body, doc);
        if (!loaded.ok() && !doc.isEmpty())
            return QStringLiteral("a failed load left content");
        if (loaded.ok())
            if (const QString broken = nativeReadsBack(doc); !broken.isEmpty())
                return broken;
    }
    return {};
}

QString iniFile(const QByteArray& data) {
    const QString path = inputFile(data, QStringLiteral("设置.ini"));
    if (path.isEmpty())
        return QStringLiteral("cannot write the input");
    platform::IniFile ini(path);
    const QStringList before = entries(ini);
    // A section no input holds, so writing it writes everything else as read.
    QString added = QStringLiteral("新节");
    while (ini.sectionExists(added))
        added += QLatin1Char('+');
    ini.writeString(added, QStringLiteral("键"), QStringLiteral("值"));
    platform::IniFile back(path);
    back.eraseSection(added);
    return entries(back) == before ? QString() : QStringLiteral("entries read back different");
}

QString workbookReader(const QByteArray& data) {
    using namespace platform::sheets;
    const QString path = inputFile(data, QStringLiteral("工作簿.xlsx"));
    if (path.isEmpty())
        return QStringLiteral("cannot write the input");
    // Small limits keep each run quick; the promises are the same.
    ReadLimits limits;
    limits.maxUnpackedBytes = 8 << 20;
    limits.maxCells = 100'000;
    limits.readerAddressSpace = 512 << 20;
    limits.readerCpuSeconds = 5;
    limits.readerWallMilliseconds = 10'000;
    Sheet sheet;
    try {
        // Our readers run here, where the sanitizers see their faults;
        // FreeXL's faults are refusals, as in the program.
        sheet = readWorkbookInProcess(path, limits, readWithFreeXlInChild);
    } catch (const SheetError& e) {
        return e.message().isEmpty() ? QStringLiteral("refused without a reason") : QString();
    }
    if (sheet.rowCount() < 0 || sheet.rowCount() > maxSheetRows || sheet.columnCount() < 0 ||
        sheet.columnCount() > maxSheetColumns)
        return QStringLiteral("a sheet outside the grid");
    return {};
}

} // namespace fuzz
