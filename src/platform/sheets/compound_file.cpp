#include "compound_file.h"

#include "platform/sheets/sheet_error.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::sheets {

namespace {

constexpr qsizetype kHeaderFatEntries = 109;
constexpr qsizetype kEntrySize = 128;
constexpr quint16 kMaxNameBytes = 64;
constexpr quint32 kMaxRegularSector = 0xFFFFFFFA;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr int kMiniSectorShift = 6;

enum EntryType : quint8 { Stream = 2, Root = 5 };

// The container's damage: which kind of workbook it holds is not known yet.
SheetError damaged(const QString& why) {
    return SheetError::damagedXls(XlsKind::Container, why);
}

// What may hold the workbook, best last: an empty stream, Excel 5.0 and 95's
// "Book", Excel 97-2003's "Workbook".
enum class Rank { None, Empty, Book, Workbook };

struct Candidate {
    Rank rank = Rank::None;
    qsizetype entry = -1; // its place in the directory
    QString name;
    quint64 size = 0;
    std::vector<quint32> sectors;
    bool inMiniStream = false;
};

class CompoundFile {
public:
    explicit CompoundFile(QByteArrayView file) : m_file(file) {
        if (file.size() < 512 || !file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
            u16(0x1C) != 0xFFFE)
            throw damaged(QStringLiteral("文件头无效。"));
        const quint16 version = u16(0x1A);
        m_shift = u16(0x1E);
        if (!((version == 3 && m_shift == 9) || (version == 4 && m_shift == 12)) ||
            u16(0x20) != kMiniSectorShift)
            throw damaged(QStringLiteral("扇区大小无效。"));
        m_version = version;
        // Whole sectors after the header, which takes the first one.
        m_sectors = quint32(
            qBound<qsizetype>(0, file.size() / sectorSize() - 1, qsizetype(kMaxRegularSector)));
        m_claimed.assign(m_sectors, false);
    }

    // Checks the container; gives the workbook stream.
    WorkbookStream check() {
        readFat();
        const std::vector<quint32> directory = chain(m_fat, u32(0x30), m_sectors);
        if (directory.empty())
            throw damaged(QStringLiteral("没有目录。"));
        const std::vector<quint32> miniFatSectors = chain(m_fat, u32(0x3C), m_sectors);
        std::vector<quint32> miniFat;
        for (quint32 sector : miniFatSectors)
            appendEntries(miniFat, sector);

        const quint32 cutoff = u32(0x38);
        quint32 miniSectors = 0;
        std::vector<bool> miniClaimed;
        QByteArray miniStream;
        Candidate chosen;
        qsizetype freeXlTakes = -1;
        const qsizetype entriesInASector = sectorSize() / kEntrySize;
        qsizetype entry = 0;
        for (quint32 sector : directory) {
            for (qsizetype at = offset(sector); at < offset(sector) + sectorSize();
                 at += kEntrySize, ++entry) {
                const quint16 nameBytes = u16(at + 0x40);
                if (nameBytes > kMaxNameBytes || nameBytes % 2 != 0)
                    throw damaged(QStringLiteral("目录项的名称长度 %1 无效。").arg(nameBytes));
                const QString name = entryName(at, nameBytes);
                // FreeXL looks at the directory's first sector only, for the
                // first entry of either name as written, of any type.
                if (freeXlTakes < 0 && entry < entriesInASector &&
                    (name == u"Workbook" || name == u"Book"))
                    freeXlTakes = entry;
                const quint8 type = quint8(m_file[at + 0x42]);
                if (type != Stream && type != Root)
                    continue;
                const quint64 size = streamSize(at);
                const quint32 first = u32(at + 0x74);
                const Rank rank = type == Stream ? rankOf(name, size) : Rank::None;
                if (type == Stream && size == 0) {
                    // Nothing is read, whatever its first sector says.
                    if (rank > chosen.rank)
                        chosen = {rank, entry, name, 0, {}, false};
                    continue;
                }
                Candidate found{rank, entry, name, size, {}, false};
                if (type == Root || size >= cutoff) {
                    found.sectors = chain(m_fat, first, m_sectors);
                    checkLength(found.sectors.size(), size, m_shift);
                    if (type == Root) {
                        miniStream = bytesOf(found.sectors, size, m_shift, [this](quint32 s) {
                            return m_file.sliced(offset(s), sectorSize());
                        });
                        miniSectors = quint32(miniStream.size() >> kMiniSectorShift);
                        miniClaimed.assign(miniSectors, false);
                    }
                } else {
                    // Small streams live in the root's mini stream, which
                    // comes first in the directory.
                    found.sectors = chain(miniFat, first, miniSectors, &miniClaimed);
                    found.inMiniStream = true;
                    checkLength(found.sectors.size(), size, kMiniSectorShift);
                }
                if (rank > chosen.rank)
                    chosen = std::move(found);
            }
        }
        WorkbookStream stream{chosen.name, {}, chosen.entry >= 0 && chosen.entry == freeXlTakes};
        if (chosen.inMiniStream)
            stream.bytes = bytesOf(chosen.sectors, chosen.size, kMiniSectorShift, [&](quint32 s) {
                return QByteArrayView(miniStream)
                    .sliced(qsizetype(s) << kMiniSectorShift, 1 << kMiniSectorShift);
            });
        else if (!chosen.sectors.empty())
            stream.bytes = inPlaceOrCopied(chosen.sectors, chosen.size);
        return stream;
    }

private:
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_file.data() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_file.data() + at); }
    qsizetype sectorSize() const { return qsizetype(1) << m_shift; }
    qsizetype offset(quint32 sector) const { return (qsizetype(sector) + 1) << m_shift; }

    // Version 3 files may leave junk in the size's upper half.
    quint64 streamSize(qsizetype entry) const {
        return m_version == 3 ? u32(entry + 0x78)
                              : qFromLittleEndian<quint64>(m_file.data() + entry + 0x78);
    }

    quint32 sectorInFile(quint32 sector) const {
        if (sector >= m_sectors)
            throw damaged(QStringLiteral("扇区编号 %1 超出文件。").arg(sector));
        return sector;
    }

    // Entries past `limit` would name sectors that cannot exist.
    void appendEntries(std::vector<quint32>& table, quint32 sector, size_t limit = SIZE_MAX) const {
        const qsizetype at = offset(sectorInFile(sector));
        for (qsizetype i = 0; i < sectorSize() && table.size() < limit; i += 4)
            table.push_back(u32(at + i));
    }

    // The sector table, from the sectors the header and the chain of its
    // extension sectors list.
    void readFat() {
        const quint32 count = u32(0x2C);
        if (count > m_sectors)
            throw damaged(QStringLiteral("扇区表的大小无效。"));
        std::vector<quint32> fatSectors;
        for (qsizetype i = 0; i < qMin<qsizetype>(count, kHeaderFatEntries); ++i)
            fatSectors.push_back(u32(0x4C + 4 * i));
        const qsizetype perExtension = sectorSize() / 4 - 1;
        quint32 extension = u32(0x44);
        for (quint32 seen = 0; fatSectors.size() < count; ++seen) {
            if (seen >= m_sectors)
                throw damaged(QStringLiteral("扇区表的扩展链无效。"));
            const qsizetype at = offset(sectorInFile(extension));
            for (qsizetype i = 0; i < perExtension && fatSectors.size() < count; ++i)
                fatSectors.push_back(u32(at + 4 * i));
            extension = u32(at + 4 * perExtension);
        }
        for (quint32 sector : fatSectors)
            appendEntries(m_fat, sector, m_sectors);
        for (quint32 next : m_fat)
            if (next <= kMaxRegularSector)
                sectorInFile(next);
    }

    // The sectors of the chain from `first` through `table`, among `count`
    // sectors, each used by one chain only.
    std::vector<quint32> chain(const std::vector<quint32>& table, quint32 first, quint32 count,
                               std::vector<bool>* claimed = nullptr) {
        if (!claimed)
            claimed = &m_claimed;
        std::vector<quint32> sectors;
        for (quint32 sector = first; sector != kEndOfChain; sector = table[sector]) {
            if (sector >= count || sector >= table.size())
                throw damaged(QStringLiteral("扇区编号 %1 超出文件。").arg(sector));
            if ((*claimed)[sector])
                throw damaged(QStringLiteral("扇区 %1 被重复使用。").arg(sector));
            (*claimed)[sector] = true;
            sectors.push_back(sector);
        }
        return sectors;
    }

    // An entry's name, up to its end mark.
    QString entryName(qsizetype entry, quint16 nameBytes) const {
        QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_file.data() + entry),
                                          nameBytes / 2);
        const qsizetype end = name.indexOf(QChar(0));
        return end < 0 ? name : name.left(end);
    }

    // Directory names compare without regard to case.
    static Rank rankOf(const QString& name, quint64 size) {
        const bool workbook = name.compare(u"Workbook", Qt::CaseInsensitive) == 0;
        if (!workbook && name.compare(u"Book", Qt::CaseInsensitive) != 0)
            return Rank::None;
        if (size == 0)
            return Rank::Empty;
        return workbook ? Rank::Workbook : Rank::Book;
    }

    // A stream whose sectors follow each other is used where it lies in the
    // file, which saves the program a copy as large as the file.
    QByteArray inPlaceOrCopied(const std::vector<quint32>& sectors, quint64 size) const {
        if (std::adjacent_find(sectors.begin(), sectors.end(),
                               [](quint32 a, quint32 b) { return b != a + 1; }) == sectors.end())
            return QByteArray::fromRawData(m_file.data() + offset(sectors.front()),
                                           qsizetype(size));
        return bytesOf(sectors, size, m_shift,
                       [this](quint32 s) { return m_file.sliced(offset(s), sectorSize()); });
    }

    // The stream's bytes from its sectors, which checkLength found enough.
    template <typename SectorBytes>
    static QByteArray bytesOf(const std::vector<quint32>& sectors, quint64 size, int shift,
                              SectorBytes sectorBytes) {
        QByteArray bytes;
        bytes.reserve(qsizetype(sectors.size()) << shift);
        for (quint32 s : sectors)
            bytes.append(sectorBytes(s));
        bytes.truncate(qsizetype(qMin<quint64>(size, quint64(bytes.size()))));
        return bytes;
    }

    static void checkLength(size_t sectors, quint64 size, int shift) {
        // Rounded up without adding to the size, which in a version 4 file
        // may be as large as 2^64 - 1.
        const quint64 needed = (size >> shift) + ((size & ((quint64(1) << shift) - 1)) != 0);
        if (sectors != needed)
            throw damaged(QStringLiteral("数据流的长度与扇区链不符。"));
    }

    QByteArrayView m_file;
    int m_shift = 9;
    int m_version = 3;
    quint32 m_sectors = 0;
    std::vector<quint32> m_fat;
    std::vector<bool> m_claimed;
};

} // namespace

WorkbookStream checkCompoundFile(QByteArrayView file) {
    return CompoundFile(file).check();
}

} // namespace platform::sheets
