/*
 * Saves a QTextDocument as a tag, a 16-bit version and a qCompress'd payload, and loads such bytes
 * back into the document. Writer walks the root frame recursively and writes blocks and tables
 * into a content stream, collecting along the way the picture names and QTextList objects they
 * reference. payload() then writes the style sheet, root background, pictures and list formats
 * ahead of that content, so Reader has resources and list formats before any block needs them.
 * Reader checks every count, index, object type and span as it goes and returns false at the first
 * inconsistency, which load reports as damage.
 */
#include "platform/richtext/native_format.h"

#include "platform/richtext/format_stream.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rv_style.h"

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace platform::richtext {

namespace {

const QByteArray kMagic("TSMRBODY");
// The tag's 8 bytes plus the 16-bit version written after it.
constexpr int kHeaderSize = 8 + 2;
// A body larger than this once unpacked is taken for damage, not content.
constexpr quint32 kMaxUnpacked = 512u * 1024 * 1024;
// Both streams pin the QDataStream version so the encodings of QString, QVariant and QBrush do not
// shift between Qt releases.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// A table of up to this many places reads whatever cells it stores.
constexpr qint64 kAnyTablePlaces = 100000;
// Up to 100000 places any table reads. Above that, each stored cell buys 64 places: 5000 cells
// allow 320000, while 10 cells still allow only 100000.
constexpr qint64 kPlacesPerCell = 64;

// One-byte tags for the items in a frame's stream. writeFrame closes each stream with EndItem, and
// readFrame returns on it.
enum Item : quint8 { BlockItem = 'B', TableItem = 'T', EndItem = 'E' };

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc) {}

    // The content is written into its own buffer first, because writing it fills m_pictures and
    // m_lists, which the payload must list before the content.
    QByteArray payload() {
        QByteArray content;
        {
            QDataStream out(&content, QIODevice::WriteOnly);
            out.setVersion(kStreamVersion);
            writeFrame(out, m_doc.rootFrame()->begin(), m_doc.rootFrame()->end());
        }
        QByteArray all;
        QDataStream out(&all, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << RVStyle::of(&m_doc);
        out << m_doc.rootFrame()->frameFormat().background();
        out << quint32(m_pictures.size());
        for (const QString& name : m_pictures)
            out << name << Pictures::bytes(&m_doc, name);
        out << quint32(m_lists.size());
        for (const QTextList* list : m_lists)
            FormatStream::write(out, list->format());
        // Written raw, with no length prefix, so the content runs to the end of the payload.
        // read() checks this with atEnd.
        out.writeRawData(content.constData(), int(content.size()));
        return all;
    }

private:
    void writeFrame(QDataStream& out, QTextFrame::iterator it, QTextFrame::iterator end) {
        for (; it != end; ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    writeTable(out, table);
                else
                    writeFrame(out, frame->begin(), frame->end());
            } else {
                writeBlock(out, it.currentBlock());
            }
        }
        out << quint8(EndItem);
    }

    void writeBlock(QDataStream& out, const QTextBlock& block) {
        out << quint8(BlockItem);
        FormatStream::write(out, block.blockFormat());
        FormatStream::write(out, block.charFormat());
        // Lists are stored as indices into m_lists, -1 for none. The list formats themselves are
        // written later by payload().
        out << qint32(listIndex(block.textList()));
        // Neighbouring fragments of one format are one run, however they came.
        QList<QPair<QString, QTextCharFormat>> runs;
        // Fragments are merged with FormatStream::same, so adjacent fragments whose properties
        // match in a different order still become one run: "ab" and "c" in one format are stored
        // as "abc".
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                const QString name = cf.toImageFormat().name();
                // Each picture name is stored once however many image runs use it.
                if (!m_pictures.contains(name))
                    m_pictures.append(name);
            }
            if (!runs.isEmpty() && FormatStream::same(runs.last().second, cf))
                runs.last().first += frag.text();
            else
                runs.append({frag.text(), cf});
        }
        out << quint32(runs.size());
        for (const auto& run : runs) {
            out << run.first;
            FormatStream::write(out, run.second);
        }
    }

    void writeTable(QDataStream& out, QTextTable* table) {
        out << quint8(TableItem);
        FormatStream::write(out, table->format());
        out << qint32(table->rows()) << qint32(table->columns());
        QList<QTextTableCell> cells;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt gives a merged cell for every place it covers. Keeping only its top-left
                // place stores each cell once, so a 2×2 merge at (0,0) is stored at (0,0) only.
                if (cell.row() == r && cell.column() == c)
                    cells.append(cell);
            }
        out << quint32(cells.size());
        for (const QTextTableCell& cell : cells) {
            // Spans are written as plain numbers because portable() strips the span properties
            // from the cell format.
            out << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan())
                << qint32(cell.columnSpan());
            FormatStream::write(out, cell.format());
        }
        // All cell headers come before any cell content, so Reader can build and merge the whole
        // grid before filling it.
        for (const QTextTableCell& cell : cells)
            writeFrame(out, cell.begin(), cell.end());
    }

    int listIndex(QTextList* list) {
        if (!list)
            return -1;
        // Looked up by pointer, so every item of one QTextList shares an index and reads back into
        // a single list.
        int i = int(m_lists.indexOf(list));
        if (i < 0) {
            m_lists.append(list);
            i = int(m_lists.size()) - 1;
        }
        return i;
    }

    const QTextDocument& m_doc;
    QStringList m_pictures;
    QList<QTextList*> m_lists;
};

class Reader {
public:
    Reader(QDataStream& in, QTextDocument& doc) : m_in(in), m_doc(doc) {}

    // Reads the sections in the order payload() wrote them. Style sheet and background reach the
    // document only after the list formats have been read and checked.
    bool read() {
        RVStyle sheet;
        m_in >> sheet;
        // readBrush marks the stream corrupt for gradient or texture brushes instead of reading
        // them.
        const QBrush background = FormatStream::readBrush(m_in);
        quint32 pictures = 0;
        m_in >> pictures;
        for (quint32 i = 0; i < pictures && ok(); ++i) {
            QString name;
            QByteArray bytes;
            m_in >> name >> bytes;
            // Each picture is registered as an image resource under its stored name, which the
            // image runs in the content refer to.
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        }
        quint32 lists = 0;
        m_in >> lists;
        for (quint32 i = 0; i < lists && ok(); ++i) {
            const QTextFormat f = FormatStream::read(m_in);
            // Every stored list format must come back as a list format; anything else fails the
            // whole load.
            if (!f.isListFormat())
                return false;
            m_listFormats.append(f.toListFormat());
        }
        if (!ok())
            return false;
        RVStyle::attach(&m_doc, sheet);
        QTextFrameFormat root = m_doc.rootFrame()->frameFormat();
        root.setBackground(background);
        m_doc.rootFrame()->setFrameFormat(root);
        QTextCursor cursor(&m_doc);
        // The payload must be used up exactly, so bytes left after the root's EndItem count as
        // damage.
        return readFrame(cursor, 0) && ok() && m_in.atEnd();
    }

private:
    bool ok() const { return m_in.status() == QDataStream::Ok; }

    bool readFrame(QTextCursor& cursor, int depth) {
        // Table nesting is capped at 64 levels, so a crafted body cannot recurse without limit.
        if (depth > 64)
            return false;
        // The cursor starts in an empty block (document start, a new cell, or after a table). The
        // first stored block reuses it instead of inserting another, which would leave an empty
        // paragraph behind.
        bool fresh = true; // the cursor's block waits for its formats
        // A cell's first block keeps its character format in the cell's
        // start mark, which also holds the cell's spans: leave it alone.
        bool cellStart = depth > 0;
        while (ok()) {
            quint8 item = 0;
            m_in >> item;
            switch (item) {
            case EndItem:
                return true;
            case BlockItem:
                if (!readBlock(cursor, fresh, cellStart))
                    return false;
                fresh = false;
                cellStart = false;
                break;
            case TableItem:
                if (!readTable(cursor, depth))
                    return false;
                // After a table, the cursor sits in the empty block Qt keeps after it, which the
                // next stored block takes over.
                fresh = true;
                cellStart = false;
                break;
            default:
                return false;
            }
        }
        // Reaching this point means the stream failed before an EndItem arrived.
        return false;
    }

    bool readBlock(QTextCursor& cursor, bool fresh, bool cellStart) {
        const QTextFormat block = FormatStream::read(m_in);
        const QTextFormat mark = FormatStream::read(m_in);
        qint32 list = -1;
        quint32 runs = 0;
        m_in >> list >> runs;
        // The list index must be -1 or name a format read in the header. With 3 formats, 0 to 2
        // pass and 3 fails.
        if (!ok() || !block.isBlockFormat() || !mark.isCharFormat() || list < -1 ||
            list >= m_listFormats.size())
            return false;
        const QTextBlockFormat bf = block.toBlockFormat();
        const QTextCharFormat cf = mark.toCharFormat();
        // Only the mark a table leaves (a cell's start, the block after the
        // table) carries an object; Qt keeps that one itself.
        const bool tableMark = cf.objectType() == QTextFormat::TableCellObject;
        // A reused block may carry the table-cell mark Qt placed there itself. An object in any
        // other mark, or in a newly inserted block, is refused.
        if (cf.objectType() != QTextFormat::NoObject && !(tableMark && fresh))
            return false;
        if (fresh) {
            cursor.setBlockFormat(bf);
            // In a cell's first block, or the block after a table, the character format belongs to
            // Qt's mark, so the stored one is not applied.
            if (!cellStart && !tableMark)
                cursor.setBlockCharFormat(cf);
        } else {
            cursor.insertBlock(bf, cf);
        }
        if (list >= 0) {
            // The first block naming an index creates the QTextList from its stored format, and
            // later blocks join it, so numbering continues across the items as written.
            if (QTextList* made = m_lists.value(list))
                made->add(cursor.block());
            else
                m_lists.insert(list, cursor.createList(m_listFormats[list]));
        }
        for (quint32 i = 0; i < runs && ok(); ++i) {
            QString text;
            m_in >> text;
            const QTextFormat format = FormatStream::read(m_in);
            if (!plainRun(text, format))
                return false;
            // The stored character format is applied as read and may be an image format naming a
            // resource added above.
            cursor.insertText(text, format.toCharFormat());
        }
        return ok();
    }

    // A run holds text or pictures, never the marks that shape the document.
    static bool plainRun(const QString& text, const QTextFormat& format) {
        if (!format.isCharFormat())
            return false;
        const int object = format.toCharFormat().objectType();
        if (object != QTextFormat::NoObject && object != QTextFormat::ImageObject)
            return false;
        // A separator or line break inside a run would split the block, so it and the two code
        // points listed with it are refused.
        for (QChar c : text)
            if (c == QChar::ParagraphSeparator || c == u'\n' || c.unicode() == 0xfdd0 ||
                c.unicode() == 0xfdd1)
                return false;
        return true;
    }

    bool readTable(QTextCursor& cursor, int depth) {
        const QTextFormat tableFormat = FormatStream::read(m_in);
        if (!tableFormat.isTableFormat())
            return false;
        const QTextTableFormat format = tableFormat.toTableFormat();
        qint32 rows = 0, cols = 0;
        quint32 count = 0;
        m_in >> rows >> cols >> count;
        // The grid is made before its cells are read, so its size must answer
        // to them: a cell stored covers 64 places of the grid on average at
        // most (a whole row of Word's widest table), small tables aside.
        const qint64 places = qint64(rows) * cols;
        // count may not exceed the places, and the grid must answer to the cell count: 1000×1000
        // rows and columns need at least 15625 stored cells.
        if (!ok() || rows <= 0 || cols <= 0 || count > places ||
            places > qMax(kAnyTablePlaces, qint64(count) * kPlacesPerCell))
            return false;
        struct Cell {
            qint32 row, col, rowSpan, colSpan;
            QTextTableCellFormat format;
        };
        QList<Cell> cells;
        for (quint32 i = 0; i < count && ok(); ++i) {
            Cell c;
            m_in >> c.row >> c.col >> c.rowSpan >> c.colSpan;
            const QTextFormat cellFormat = FormatStream::read(m_in);
            if (!cellFormat.isCharFormat())
                return false;
            c.format = cellFormat.toTableCellFormat();
            // Each span must fit inside the grid from its start: in 3 columns, a cell at column 1
            // may span at most 2.
            if (c.row < 0 || c.col < 0 || c.rowSpan < 1 || c.colSpan < 1 ||
                c.rowSpan > rows - c.row || c.colSpan > cols - c.col)
                return false;
            cells.append(c);
        }
        if (!ok())
            return false;
        // The table is inserted only once every cell header has passed its checks.
        QTextTable* table = cursor.insertTable(rows, cols, format);
        for (const Cell& c : cells)
            if (c.rowSpan > 1 || c.colSpan > 1)
                table->mergeCells(c.row, c.col, c.rowSpan, c.colSpan);
        for (const Cell& c : cells) {
            QTextTableCell cell = table->cellAt(c.row, c.col);
            cell.setFormat(c.format);
            // readFrame at depth + 1 treats the cell's first block as fresh and leaves its mark's
            // format alone.
            QTextCursor inCell = cell.firstCursorPosition();
            if (!readFrame(inCell, depth + 1))
                return false;
        }
        // Moves past the table's last position into the block Qt keeps after it.
        cursor.setPosition(table->lastPosition() + 1);
        return true;
    }

    QDataStream& m_in;
    QTextDocument& m_doc;
    QList<QTextListFormat> m_listFormats;
    QHash<int, QTextList*> m_lists;
};

} // namespace

bool NativeFormat::hasHeader(const QByteArray& data) {
    return data.startsWith(kMagic);
}

QByteArray NativeFormat::save(const QTextDocument& doc) {
    QByteArray out = kMagic;
    QDataStream header(&out, QIODevice::Append);
    header << kVersion;
    // qCompress puts the uncompressed size in front as four big-endian bytes, which load reads
    // before uncompressing.
    out += qCompress(Writer(doc).payload(), 6);
    return out;
}

LoadResult NativeFormat::load(const QByteArray& data, QTextDocument& doc) {
    return replaceContent(doc, [&]() -> LoadResult {
        // The header plus qCompress's 4-byte size must be present, or the size read below would
        // run off the data.
        if (!hasHeader(data) || data.size() < kHeaderSize + 4)
            return LoadResult::damaged();
        QDataStream header(data.mid(8, 2));
        quint16 version = 0;
        header >> version;
        if (version > kVersion)
            return LoadResult::failed(BodyError::NewerVersion,
                                      QStringLiteral("正文由较新版本的程序保存，无法读取。"));
        const QByteArray packed = data.mid(kHeaderSize);
        // The size is read by hand so that a zero or oversized claim is refused before qUncompress
        // allocates for it.
        const quint32 unpackedSize = (quint32(quint8(packed[0])) << 24) |
                                     (quint32(quint8(packed[1])) << 16) |
                                     (quint32(quint8(packed[2])) << 8) | quint32(quint8(packed[3]));
        if (unpackedSize == 0 || unpackedSize > kMaxUnpacked)
            return LoadResult::damaged();
        const QByteArray payload = qUncompress(packed);
        // A payload whose length differs from the stated size counts as damaged.
        if (payload.size() != qsizetype(unpackedSize))
            return LoadResult::damaged();
        QDataStream in(payload);
        in.setVersion(kStreamVersion);
        // Reader writes straight into doc. replaceContent clears it again when the result is not
        // ok.
        if (!Reader(in, doc).read())
            return LoadResult::damaged();
        return {BodyKind::Native, BodyError::None, {}};
    });
}

} // namespace platform::richtext
