/*
 * Serialises a QTextDocument to RTF through one Writer per call. write() emits the body first, and
 * while doing so font(), colour() and list() collect every font name, colour and QTextList the
 * body refers to; only then are the font table, colour table and list tables written ahead of the
 * body, so indices in the body match table entries. frame() walks the document's frames, handing
 * tables to table() and blocks to block(), which writes paragraph properties, a list marker, runs,
 * pictures and hyperlinks through charProps(), text() and picture(). Characters beyond ASCII are
 * encoded once per document and cached in `m_escaped`.
 */
#include "platform/richtext/rtf_writer.h"

#include "platform/richtext/code_page.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rich_print.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rv_style.h"

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace platform::richtext {

namespace {

// The page other readers lay the text out on: A4 with the margins the editor
// prints with. A table sized in percent goes out at its share of this width.
constexpr int kPaperWidthTwips = 11906;
constexpr int kPaperHeightTwips = 16838;
// Millimetres to twips: 1440 twips an inch over 25.4 mm, with 127 (half of 254) added to round; 20
// mm gives (288000 + 127) / 254 = 1134.
constexpr int kPageMarginTwips = (RichPrint::kMarginMm * 14400 + 127) / 254; // rounded
// The width between the margins; a table sized in percent is scaled against this.
constexpr int kTextWidthTwips = kPaperWidthTwips - 2 * kPageMarginTwips;

QByteArray num(qint64 n) {
    return QByteArray::number(n);
}
QByteArray twips(qreal pixels) {
    return num(qRound(pixels * kTwipsPerPixel));
}

// The most characters of a number's prefix or suffix a level's text keeps.
constexpr int kMaxAffix = 16;

// Maps a list style to the \levelnfc number for that numbering; styles without their own number,
// such as bullets, get 23.
int nfcFor(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

class Writer {
public:
    // The default family is registered first so it becomes \f0, the font that \deff0 in the header
    // names.
    explicit Writer(const QTextDocument& doc) : m_doc(doc) { font(doc.defaultFont().family()); }

    QByteArray write() {
        QByteArray body;
        // Must run before the header is built: writing the body is what fills the font, colour and
        // list tables.
        frame(body, m_doc.rootFrame()->begin(), m_doc.rootFrame()->end(), false);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg" + num(RVStyle::kCodePage) +
                         "\\deff0\\deflang1033\\deflangfe2052\n";
        out += "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += fontEntry(i);
        // The colour table opens with an empty entry, the automatic colour, which is why colour()
        // returns its index plus one.
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + num(c.red()) + "\\green" + num(c.green()) + "\\blue" + num(c.blue()) +
                   ';';
        out += "}\n";
        if (!m_lists.isEmpty())
            out += listTables();
        out += "{\\*\\generator Tesmora;}\\paperw" + num(kPaperWidthTwips) + "\\paperh" +
               num(kPaperHeightTwips) + "\\margl" + num(kPageMarginTwips) + "\\margr" +
               num(kPageMarginTwips) + "\\margt" + num(kPageMarginTwips) + "\\margb" +
               num(kPageMarginTwips) + "\\viewkind4\\uc1\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    // --- tables of fonts, colours and lists ---

    int font(const QString& name) {
        // An empty family falls back to Arial; equal names share one table entry.
        const QString n = name.isEmpty() ? QStringLiteral("Arial") : name;
        int i = int(m_fonts.indexOf(n));
        if (i < 0) {
            m_fonts.append(n);
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    QByteArray fontEntry(int i) const {
        const QString& name = m_fonts[i];
        QByteArray entry = "{\\f" + num(i) + "\\fnil";
        // A name is written as code-page bytes only when it has non-ASCII characters and the
        // encoder gives bytes for it; otherwise only its printable ASCII characters are kept,
        // without ';', braces or backslash, which would end or break the table entry.
        const QByteArray gbk = CodePage::encode(name, RVStyle::kCodePage);
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        if (!ascii && !gbk.isEmpty()) {
            entry += "\\fcharset134 ";
            for (char b : gbk)
                entry += hexByte(b);
        } else {
            entry += "\\fcharset0 ";
            for (QChar c : name)
                if (c.unicode() >= 0x20 && c.unicode() < 0x80 && c != ';' && c != '{' && c != '}' &&
                    c != '\\')
                    entry += char(c.unicode());
        }
        return entry + ";}";
    }

    int colour(const QColor& c) {
        const QColor rgb = c.toRgb();
        int i = int(m_colours.indexOf(rgb));
        if (i < 0) {
            m_colours.append(rgb);
            i = int(m_colours.size()) - 1;
        }
        // Colours are compared after toRgb, so the same colour given in another colour spec reuses
        // its entry.
        return i + 1; // entry 0 is "auto"
    }

    int list(QTextList* l) {
        int i = int(m_lists.indexOf(l));
        if (i < 0) {
            m_lists.append(l);
            i = int(m_lists.size()) - 1;
        }
        // \ls numbers start at 1, matching the \ls i + 1 each list override in listTables
        // declares.
        return i + 1;
    }

    // Each list goes out with the nine levels other programs expect; its
    // paragraphs name their own by \ilvl, and the others follow its style one
    // indent further in or out.
    QByteArray listTables() {
        // Each list gets template id 1000 + i and list id 2000 + i; the override table then maps
        // \ls i + 1 to list id 2000 + i.
        QByteArray out = "{\\*\\listtable";
        for (int i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat f = m_lists[i]->format();
            const int nfc = nfcFor(f.style());
            const int own = ListStyle::level(f);
            out += "{\\list\\listtemplateid" + num(1000 + i);
            for (int level = 0; level < ListStyle::kLevels; ++level) {
                // Levels are indented relative to the list's own level: if its own level is 1,
                // level 0 sits one kLeftIndent further out and level 2 one further in, each
                // clamped at zero.
                const int shift = (level - own) * ListStyle::kLeftIndent;
                const int left = qMax(0, ListStyle::leftIndent(f) + shift);
                const int marker = qMax(0, ListStyle::markerIndent(f) + shift);
                out += "{\\listlevel\\levelnfc" + num(nfc) + "\\levelnfcn" + num(nfc) +
                       "\\leveljc0\\levelfollow0\\levelstartat1" + levelText(f, level) + "\\fi" +
                       twips(marker - left) + "\\li" + twips(left) + "\\lin" + twips(left) + " }";
            }
            out += "{\\listname ;}\\listid" + num(2000 + i) + "}";
        }
        out += "}\n{\\*\\listoverridetable";
        for (int i = 0; i < m_lists.size(); ++i)
            out += "{\\listoverride\\listid" + num(2000 + i) + "\\listoverridecount0\\ls" +
                   num(i + 1) + "}";
        return out + "}\n";
    }

    // A level's marker: the bullet, or the number of `level` between the
    // list's prefix and suffix. The first byte counts its characters.
    QByteArray levelText(const QTextListFormat& f, int level) {
        // A bullet's level text is one character long and has no number placeholder.
        if (!ListStyle::numbered(f.style()))
            return "{\\leveltext\\'01" + text(ListStyle::bullet(f.style())) + ";}{\\levelnumbers;}";
        // Semicolons are dropped because ';' ends a \leveltext group; each affix keeps at most
        // kMaxAffix characters, so the count byte stays small.
        const auto part = [](QString s) { return s.remove(';').left(kMaxAffix); };
        const QString prefix = part(f.numberPrefix()), suffix = part(f.numberSuffix());
        // The level number itself is written as a byte holding the level, and \levelnumbers gives
        // its 1-based position: prefix "(" and suffix ")" at level 0 give a count of 3, bytes "(",
        // 0x00, ")", and a position of 2.
        return "{\\leveltext" + hexByte(char(prefix.size() + 1 + suffix.size())) + text(prefix) +
               hexByte(char(level)) + text(suffix) + ";}{\\levelnumbers" +
               hexByte(char(prefix.size() + 1)) + ";}";
    }

    // --- text ---

    static QByteArray hexByte(char b) {
        static const char digits[] = "0123456789abcdef";
        const auto u = static_cast<unsigned char>(b);
        // Writes the byte as \' and two lowercase hex digits, treating it as unsigned: 0xB0
        // becomes \'b0.
        return QByteArray("\\'") + digits[u >> 4] + digits[u & 15];
    }

    // A character beyond ASCII as RTF writes it: \uN, then its GBK bytes for
    // readers without \u ("?" where GBK has none). Worked out once a
    // document, as its characters repeat.
    struct Escaped {
        int fallbackBytes = 0;
        QByteArray written;
    };
    const Escaped& escaped(QChar c) {
        auto it = m_escaped.find(c.unicode());
        if (it == m_escaped.end()) {
            QByteArray fallback =
                c.isSurrogate() ? QByteArray() : CodePage::encode(c, RVStyle::kCodePage);
            if (fallback.isEmpty())
                fallback = "?";
            Escaped e{int(fallback.size()), "\\u" + num(qint16(c.unicode()))};
            for (char b : fallback)
                e.written += b == '?' ? QByteArray("?") : hexByte(b);
            it = m_escaped.insert(c.unicode(), e);
        }
        return *it;
    }

    QByteArray text(const QString& s) {
        QByteArray out;
        // Reserves room for escaped characters, which take several bytes each.
        out.reserve(s.size() * 12);
        int uc = 1;
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == 0x2028 || u == '\n') {
                out += "\\line ";
            } else if (u == 0x00a0) {
                out += "\\~";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x80 && u != QChar::ObjectReplacementCharacter) {
                // Readers without \u take the GBK bytes that follow.
                const Escaped& e = escaped(c);
                if (e.fallbackBytes != uc) {
                    out += "\\uc";
                    out += num(e.fallbackBytes);
                    uc = e.fallbackBytes;
                }
                out += e.written;
            }
        }
        if (uc != 1)
            out += "\\uc1 ";
        return out;
    }

    QByteArray charProps(const QTextCharFormat& f) {
        // Every run names its font, so a run never inherits one from surrounding text.
        QByteArray out = "\\f" + num(font(f.fontFamilies().toStringList().value(0)));
        if (f.fontPointSize() > 0)
            out += "\\fs" + num(qRound(f.fontPointSize() * 2));
        // DemiBold counts as bold, since RTF has only bold and not bold.
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + num(colour(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += "\\highlight" + num(colour(f.background().color()));
        // The trailing space ends the last control word so the run's text is not read as part of
        // it.
        return out + ' ';
    }

    QByteArray picture(const QTextImageFormat& f) {
        const QByteArray bytes = Pictures::bytes(&m_doc, f.name());
        const QByteArray kind = Pictures::kind(bytes);
        // A picture whose kind Pictures does not give is left out entirely.
        if (kind.isEmpty())
            return {};
        const QImage image = QImage::fromData(bytes);
        const int w = f.width() > 0 ? qRound(f.width()) : image.width();
        const int h = f.height() > 0 ? qRound(f.height()) : image.height();
        // \picw and \pich give the image's own size in pixels, the goal sizes the displayed size
        // in twips; a kind of "png" gives \pngblip.
        QByteArray out = "{\\pict\\" + kind + "blip\\picw" + num(image.width()) + "\\pich" +
                         num(image.height()) + "\\picwgoal" + twips(w) + "\\pichgoal" + twips(h) +
                         "\n";
        const QByteArray hex = bytes.toHex();
        // The hex data is split into lines of 128 characters, 64 image bytes each.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + '\n';
        return out + '}';
    }

    // --- structure ---

    void frame(QByteArray& out, QTextFrame::iterator it, QTextFrame::iterator end, bool inTable) {
        for (; it != end; ++it) {
            if (QTextFrame* f = it.currentFrame()) {
                auto* table = qobject_cast<QTextTable*>(f);
                // A table inside a table is not written as a table: its blocks go out as
                // paragraphs of the enclosing cell.
                if (table && !inTable)
                    this->table(out, table);
                else
                    frame(out, f->begin(), f->end(), inTable);
            } else {
                // Word has no page break inside a table.
                const QTextFormat::PageBreakFlags breaks =
                    inTable ? QTextFormat::PageBreak_Auto
                            : it.currentBlock().blockFormat().pageBreakPolicy();
                if (breaks & QTextFormat::PageBreak_AlwaysBefore)
                    out += "\\page\n";
                block(out, it.currentBlock(), inTable);
                // Every block ends with \par, which table() relies on when it trims the last one
                // from a cell.
                out += "\\par\n";
                if (breaks & QTextFormat::PageBreak_AlwaysAfter)
                    out += "\\page\n";
            }
        }
    }

    void block(QByteArray& out, const QTextBlock& b, bool inTable) {
        const QTextBlockFormat f = b.blockFormat();
        out += "\\pard\\plain";
        if (inTable)
            out += "\\intbl";
        // Center is tested first: AlignHCenter and AlignJustify share bits with AlignLeft and
        // AlignRight, so the order of tests decides.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        out += a & Qt::AlignHCenter   ? "\\qc"
               : a & Qt::AlignRight   ? "\\qr"
               : a & Qt::AlignJustify ? "\\qj"
                                      : "\\ql";
        QTextList* l = b.textList();
        // A list paragraph takes its indents from the list style, not from its own margins.
        if (l) {
            const QTextListFormat lf = l->format();
            const int left = ListStyle::leftIndent(lf);
            out += "\\ls" + num(list(l)) + "\\ilvl" + num(ListStyle::level(lf)) + "\\fi" +
                   twips(ListStyle::markerIndent(lf) - left) + "\\li" + twips(left);
        } else {
            if (f.leftMargin() != 0)
                out += "\\li" + twips(f.leftMargin());
            if (f.textIndent() != 0)
                out += "\\fi" + twips(f.textIndent());
        }
        if (f.rightMargin() != 0)
            out += "\\ri" + twips(f.rightMargin());
        if (f.topMargin() != 0)
            out += "\\sb" + twips(f.topMargin());
        if (f.bottomMargin() != 0)
            out += "\\sa" + twips(f.bottomMargin());
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Proportional heights are percent of single spacing: 150 percent gives
            // \sl360\slmult1.
            out += "\\sl" + num(qRound(f.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            // A fixed height is written as a negative \sl, which readers take as an exact line
            // height.
            out += "\\sl-" + twips(f.lineHeight()) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            out += "\\sl" + twips(f.lineHeight()) + "\\slmult0";
            break;
        default:
            break;
        }
        for (const QTextOption::Tab& t : f.tabPositions()) {
            // A tab type word goes before the \tx it belongs to; left tabs need no type word.
            if (t.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (t.type == QTextOption::CenterTab)
                out += "\\tqc";
            else if (t.type == QTextOption::DelimiterTab)
                out += "\\tqdec";
            out += "\\tx" + twips(t.position);
        }
        out += ' ';
        if (l) {
            // The marker as text, for readers that know no list table.
            const QString marker = ListStyle::numbered(l->format().style())
                                       ? l->itemText(b)
                                       : QString(ListStyle::bullet(l->format().style()));
            out +=
                "{\\listtext\\pard\\plain " + charProps(b.charFormat()) + text(marker) + "\\tab}";
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                // Each character of an image fragment is one image, so a fragment of length 2
                // writes the picture twice.
                for (int i = 0; i < frag.length(); ++i)
                    out += picture(cf.toImageFormat());
                continue;
            }
            QByteArray run = '{' + charProps(cf) + text(frag.text()) + '}';
            if (cf.isAnchor() && !cf.anchorHref().isEmpty())
                run = "{\\field{\\*\\fldinst{HYPERLINK \"" +
                      text(QString(cf.anchorHref()).replace('"', QLatin1String("%22"))) +
                      "\"}}{\\fldrslt" + run + "}}";
            out += run;
        }
    }

    // The table's width in percent of the text width, when the table and every
    // column are sized in percent (as a table inserted in the editor is); 0
    // for a table with fixed widths.
    static double widthPercent(const QTextTable* table) {
        const QTextLength width = table->format().width();
        // A fixed table width or any column not in percent gives 0; a table with no width set and
        // percent columns counts as 100 percent, and a percent width is capped at 100.
        if (width.type() == QTextLength::FixedLength)
            return 0;
        for (const QTextLength& l : table->format().columnWidthConstraints())
            if (l.type() != QTextLength::PercentageLength)
                return 0;
        return width.type() == QTextLength::PercentageLength && width.rawValue() > 0
                   ? qMin(width.rawValue(), 100.0)
                   : 100;
    }

    // Column widths in twips: percentages of the text width for a table sized
    // in percent, else the editor's pixels.
    static QList<int> columnWidths(const QTextTable* table, double percent) {
        const QList<QTextLength> constraints = table->format().columnWidthConstraints();
        const int cols = table->columns();
        // For example, at 80 percent a text width of 9638 twips gives a table of 7710 twips, and a
        // 50 percent column there is 3855 twips.
        const double tableTwips = kTextWidthTwips * (percent > 0 ? percent : 100) / 100;
        QList<int> widths;
        for (int c = 0; c < cols; ++c) {
            const QTextLength l = constraints.value(c);
            if (l.type() == QTextLength::FixedLength && l.rawValue() > 0)
                widths.append(qRound(l.rawValue() * kTwipsPerPixel));
            else if (l.type() == QTextLength::PercentageLength && l.rawValue() > 0)
                widths.append(qRound(l.rawValue() * tableTwips / 100));
            else
                widths.append(qRound(tableTwips / cols));
        }
        return widths;
    }

    void table(QByteArray& out, QTextTable* t) {
        const double percent = widthPercent(t);
        const QList<int> widths = columnWidths(t, percent);
        const bool borders = t->format().border() > 0;
        for (int r = 0; r < t->rows(); ++r) {
            // \trgaph30 sets half the gap between cells; \trleft0 puts the row at the left margin.
            out += "\\trowd\\trgaph30\\trleft0";
            if (percent > 0)
                out += "\\trftsWidth" + num(kWidthInFiftiethsOfAPercent) + "\\trwWidth" +
                       num(qRound(percent * 50));
            QList<QTextTableCell> rowCells;
            int right = 0;
            for (int c = 0; c < t->columns();) {
                // For a cell merged from a row above, cellAt returns that cell, whose row() is
                // less than `r`.
                const QTextTableCell cell = t->cellAt(r, c);
                for (int k = 0; k < cell.columnSpan(); ++k)
                    right += widths.value(c + k);
                if (cell.rowSpan() > 1)
                    out += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
                if (borders)
                    out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                           "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                const QBrush bg = cell.format().background();
                if (bg.style() != Qt::NoBrush)
                    out += "\\clcbpat" + num(colour(bg.color()));
                out += "\\cellx" + num(right);
                rowCells.append(cell);
                // The column index jumps over a spanned cell, so each row lists a cell once.
                c += qMax(1, cell.columnSpan());
            }
            out += '\n';
            for (const QTextTableCell& cell : rowCells) {
                if (cell.row() == r) {
                    QByteArray content;
                    frame(content, cell.begin(), cell.end(), true);
                    // The cell's last paragraph is ended by \cell instead of \par.
                    content.chop(int(strlen("\\par\n")));
                    out += content;
                } else {
                    // A cell merged from above gets an empty paragraph, since the content went out
                    // in its first row.
                    out += "\\pard\\plain\\intbl ";
                }
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
    }

    const QTextDocument& m_doc;
    QStringList m_fonts;
    QList<QColor> m_colours;
    QHash<char16_t, Escaped> m_escaped;
    QList<QTextList*> m_lists;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& doc) {
    return Writer(doc).write();
}

} // namespace platform::richtext
