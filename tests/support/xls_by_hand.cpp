/*
 * Builds Excel workbook streams byte by byte and wraps them in a compound file. The little-endian
 * helpers feed record(), which every builder goes through. The two workbook builders assemble
 * globals and one sheet, and joined() pads the globals so the stream clears the mini-stream
 * cutoff, then patches the sheet's offset into its BOUNDSHEET. compoundFile lays out the header,
 * sector table, directory and stream sectors in that order.
 */
#include "support/xls_by_hand.h"

#include "platform/richtext/code_page.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace xls_test {

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kContinue = 0x003C;
// The most data one record carries; shared texts that run longer go on in CONTINUE records.
constexpr qsizetype kMaxRecordData = 8224;
constexpr quint16 kDimension = 0x0200;
constexpr quint16 kUnknown = 0x00EF; // a type no reader knows, so skips
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr int kSector = 512;
// Streams below this size live in the mini stream, which is not made here.
constexpr int kMiniCutoff = 4096;
constexpr int kGbk = 936;

QByteArray gbk(const QString& text) {
    return platform::richtext::CodePage::encode(text, kGbk);
}

QByteArray bof(quint16 version, quint16 kind) {
    QByteArray data = u16(version) + u16(kind) + u16(0x0DBB) + u16(0x07CC);
    if (version == 0x0600)
        data += u32(0) + u32(6);
    return record(kBof, data);
}

// `size` is the whole data length: the format index follows a zero word, then zeros fill the rest.
QByteArray xf(quint16 format, int size) {
    return record(kXf, u16(0) + u16(format) + QByteArray(size - 4, '\0'));
}

// Records of no meaning that bring the globals up to `size` bytes.
QByteArray padding(qsizetype size) {
    QByteArray out;
    while (size > 0) {
        // Each record costs 4 header bytes plus its data: a size of 10000 yields records of 8224
        // and 1768 data bytes, 10000 in all.
        const qsizetype length = std::clamp<qsizetype>(size - 4, 0, 8224);
        out += record(kUnknown, QByteArray(length, '\0'));
        size -= 4 + length;
    }
    return out;
}

// Globals and one sheet, the sheet's position filled into its BOUNDSHEET,
// which ends `before` and whose position field is its first four bytes.
QByteArray joined(const QByteArray& before, const QByteArray& sheetEntry, const QByteArray& after,
                  const QByteArray& sheet) {
    const qsizetype size = before.size() + sheetEntry.size() + after.size() + sheet.size();
    // Pads the stream to kMiniCutoff + 64 bytes, which compoundFile requires: parts of 300 bytes
    // in all get one padding record of 3856 data bytes, 4160 in all, and larger parts get none.
    QByteArray globals = before + padding(kMiniCutoff + 64 - size);
    const qsizetype entryAt = globals.size();
    globals += sheetEntry + after;
    // The position field sits after the entry's 4-byte record header; its value, the globals' full
    // length, is where the sheet's BOF starts.
    qToLittleEndian<quint32>(quint32(globals.size()), globals.data() + entryAt + 4);
    return globals + sheet;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

QByteArray u16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray f64(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

QByteArray record(quint16 type, const QByteArray& data) {
    return u16(type) + u16(quint16(data.size())) + data;
}

// A string with any character above 0xFF goes out entirely in two-byte units: "Sheet1" takes 6
// bytes after count and flags, "表" takes 2.
QByteArray text(const QString& characters, bool shortCount) {
    const bool wide = std::any_of(characters.begin(), characters.end(),
                                  [](QChar c) { return c.unicode() > 0xFF; });
    QByteArray out =
        shortCount ? QByteArray(1, char(characters.size())) : u16(quint16(characters.size()));
    out += char(wide ? 1 : 0);
    for (QChar c : characters)
        out += wide ? u16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return out;
}

QByteArray oldText(const QString& characters) {
    const QByteArray bytes = gbk(characters);
    // The count is of encoded bytes, not characters.
    return u16(quint16(bytes.size())) + bytes;
}

QByteArray cell(int row, int column, quint16 style) {
    return u16(quint16(row)) + u16(quint16(column)) + u16(style);
}

QByteArray biff8Workbook(const QString& sheetName, const QList<QByteArray>& sst,
                         const QByteArray& sheetRecords) {
    // Globals: BOF, code page, then two XF records, index 0 with format 0 and index 1 with format
    // 14.
    const QByteArray before =
        bof(0x0600, 0x0005) + record(kCodePage, u16(1200)) + xf(0, 20) + xf(14, 20);
    const QByteArray entry = record(kBoundSheet, u32(0) + u16(0) + text(sheetName, true));
    // The globals end with the shared texts and their EOF; the sheet is a BOF, the caller's
    // records and an EOF.
    return joined(before, entry, sst.join() + record(kEof, {}),
                  bof(0x0600, 0x0010) + sheetRecords + record(kEof, {}));
}

QByteArray biff5Workbook(const QString& sheetName, const QByteArray& sheetRecords, int rows,
                         int columns, quint16 codePage) {
    const QByteArray before =
        bof(0x0500, 0x0005) + record(kCodePage, u16(codePage)) + xf(0, 16) + xf(14, 16);
    const QByteArray name = gbk(sheetName);
    const QByteArray entry =
        record(kBoundSheet, u32(0) + u16(0) + QByteArray(1, char(name.size())) + name);
    QByteArray sheet = bof(0x0500, 0x0010);
    if (rows > 0)
        sheet += record(kDimension,
                        u16(0) + u16(quint16(rows)) + u16(0) + u16(quint16(columns)) + u16(0));
    return joined(before, entry, record(kEof, {}), sheet + sheetRecords + record(kEof, {}));
}

QList<QByteArray> sharedTexts(const QStringList& texts) {
    QList<QByteArray> records;
    // Total and unique counts, both the number of texts, open the SST data.
    QByteArray current = u32(quint32(texts.size())) + u32(quint32(texts.size()));
    const auto flush = [&] {
        records.append(record(records.isEmpty() ? kSst : kContinue, current));
        current.clear();
    };
    for (const QString& characters : texts) {
        const bool wide = std::any_of(characters.begin(), characters.end(),
                                      [](QChar c) { return c.unicode() > 0xFF; });
        const qsizetype width = wide ? 2 : 1;
        // A text's count and flags go with its first character.
        if (current.size() + 3 + width > kMaxRecordData)
            flush();
        current += u16(quint16(characters.size())) + char(wide ? 1 : 0);
        for (qsizetype done = 0; done < characters.size();) {
            // Room is counted in whole characters, so no two-byte character is split between
            // records.
            const qsizetype room = (kMaxRecordData - current.size()) / width;
            // For a wide text at 8223 bytes, room is 0: a CONTINUE opens with the flags byte
            // alone, leaving room for (8224 - 1) / 2 = 4111 characters.
            if (room == 0) {
                flush();
                current += char(wide ? 1 : 0);
                continue;
            }
            const qsizetype n = std::min(room, characters.size() - done);
            for (QChar c : QStringView(characters).sliced(done, n))
                current += wide ? u16(c.unicode()) : QByteArray(1, char(c.unicode()));
            done += n;
        }
    }
    // The last record always goes out, so an empty list still gives one 8-byte SST.
    flush();
    return records;
}

QByteArray sharedTextCell(int row, int column, quint32 index) {
    return record(kLabelSst, cell(row, column) + u32(index));
}

QByteArray compoundFile(const QByteArray& stream, const QString& streamName) {
    return compoundFile(QList<NamedStream>{{streamName, stream}});
}

QByteArray compoundFile(const QList<NamedStream>& streams) {
    // One directory sector holds four 128-byte entries: the root and at most three streams.
    Q_ASSERT(streams.size() <= 3);
    qsizetype streamSectors = 0;
    for (const NamedStream& s : streams) {
        Q_ASSERT(s.bytes.isEmpty() || s.bytes.size() >= kMiniCutoff);
        streamSectors += (s.bytes.size() + kSector - 1) / kSector;
    }
    // The sector table's own sectors, the directory's one and the streams',
    // 128 entries to a table sector.
    qsizetype fatSectors = 1;
    // Each table sector maps 128 sectors, its own among them; one 4160-byte stream takes 9, and 1
    // + 1 + 9 = 11 fits one table sector.
    while (fatSectors * (kSector / 4) < fatSectors + 1 + streamSectors)
        ++fatSectors;
    // The header lists at most 109 table sectors, and no extension is written.
    Q_ASSERT(fatSectors <= 109);
    const qsizetype directory = fatSectors;
    // Table sectors come first, then the directory, then each stream's sectors in order; sector s
    // starts at byte (1 + s) * 512, after the header.
    const qsizetype sectors = directory + 1 + streamSectors;

    QByteArray file((1 + sectors) * kSector, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    qToLittleEndian<quint16>(0x3E, file.data() + 0x18);
    qToLittleEndian<quint16>(3, file.data() + 0x1A);
    qToLittleEndian<quint16>(0xFFFE, file.data() + 0x1C);
    qToLittleEndian<quint16>(9, file.data() + 0x1E);
    qToLittleEndian<quint16>(6, file.data() + 0x20);
    put32(file, 0x2C, quint32(fatSectors));
    put32(file, 0x30, quint32(directory));
    put32(file, 0x38, kMiniCutoff);
    put32(file, 0x3C, kEndOfChain); // no mini sector table
    put32(file, 0x44, kEndOfChain); // no extension of the sector table
    for (qsizetype i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i < fatSectors ? quint32(i) : kFree);

    const auto fatEntry = [&](qsizetype sector, quint32 value) {
        put32(file, kSector + 4 * sector, value);
    };
    for (qsizetype s = 0; s < fatSectors * (kSector / 4); ++s)
        fatEntry(s, kFree);
    for (qsizetype s = 0; s < fatSectors; ++s)
        fatEntry(s, kFatSector);
    fatEntry(directory, kEndOfChain);

    const qsizetype directoryAt = (1 + directory) * kSector;
    const auto entry = [&](qsizetype at, const QString& name, quint8 type, quint32 first,
                           quint32 size, quint32 child) {
        // The name goes in as UTF-16 and its terminator is a zero already in the buffer; 0x40
        // takes the length in bytes, terminator included: 22 for "Root Entry".
        file.replace(at, name.size() * 2, reinterpret_cast<const char*>(name.utf16()),
                     name.size() * 2);
        qToLittleEndian<quint16>(quint16((name.size() + 1) * 2), file.data() + at + 0x40);
        file[at + 0x42] = char(type);
        file[at + 0x43] = 1; // black
        put32(file, at + 0x44, kFree);
        put32(file, at + 0x48, kFree);
        put32(file, at + 0x4C, child);
        put32(file, at + 0x74, first);
        put32(file, at + 0x78, size);
    };
    // The root's child is entry 1, so the streams hang from it as a chain of right siblings.
    entry(directoryAt, QStringLiteral("Root Entry"), 5, kEndOfChain, 0, 1);
    qsizetype next = directory + 1;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray& bytes = streams[i].bytes;
        const qsizetype count = (bytes.size() + kSector - 1) / kSector;
        // An empty stream gets no sector and an end-of-chain start.
        entry(directoryAt + 128 * (i + 1), streams[i].name, 2, count ? quint32(next) : kEndOfChain,
              quint32(bytes.size()), kFree);
        // Siblings to the right, one after the other.
        if (i + 1 < streams.size())
            put32(file, directoryAt + 128 * (i + 1) + 0x48, quint32(i + 2));
        // Each stream sector points to the next and the last ends the chain; the bytes fill them
        // from the first, the last sector's tail staying zero.
        for (qsizetype s = next; s < next + count; ++s)
            fatEntry(s, s + 1 < next + count ? quint32(s + 1) : kEndOfChain);
        file.replace((1 + next) * kSector, bytes.size(), bytes);
        next += count;
    }
    // Unused directory slots after the streams get free sibling and child pointers; one stream
    // leaves slots 2 and 3.
    for (qsizetype at = directoryAt + 128 * (streams.size() + 1); at < directoryAt + kSector;
         at += 128) {
        put32(file, at + 0x44, kFree);
        put32(file, at + 0x48, kFree);
        put32(file, at + 0x4C, kFree);
    }
    return file;
}

} // namespace xls_test
