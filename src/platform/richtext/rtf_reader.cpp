#include "platform/richtext/rtf_reader.h"

#include "platform/richtext/code_page.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_parts.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

namespace {

enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    Picture,
    FieldInstruction,
    ParagraphNumbering,
    UnicodeAlternative,
};

struct State {
    Dest dest = Dest::Text;
    bool owner = false; // this group opened `dest`
    QTextCharFormat ch;
    int font = -1;
    int uc = 1;
    QTextBlockFormat para;
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool inTable = false;
    int list = -1;
    QString href;
    // After \dbch the associated properties (\ab, \ai) are the CJK text's.
    bool doubleByte = false;
    int doubleByteFont = -1;
};

struct Font {
    QString name;
    int codePage = 0;
};

class Parser {
public:
    explicit Parser(const QByteArray& data) : m_data(data) {}

    LoadResult parse(RtfContent& out) {
        m_out = &out;
        const int size = int(m_data.size());
        while (m_pos < size) {
            const char c = m_data[m_pos++];
            if (c == '{') {
                flushText();
                if (m_stack.size() >= RtfReader::kMaxDepth)
                    return bad(QStringLiteral("RTF 分组嵌套过深。"));
                State s = m_stack.isEmpty() ? State() : m_stack.last();
                s.owner = false;
                m_stack.append(s);
                m_skip = 0;
            } else if (c == '}') {
                flushText();
                m_skip = 0;
                // The outermost group stays: its state formats the last paragraph.
                if (m_stack.size() <= 1)
                    break;
                endGroup();
            } else if (c == '\\') {
                if (!controlWord())
                    return bad(m_error);
            } else if (c != '\r' && c != '\n') {
                textByte(c);
            }
        }
        if (m_stack.isEmpty())
            return LoadResult::failed(BodyError::NotRtf, QStringLiteral("不是 RTF 格式。"));
        flushText();
        if (!m_runs.isEmpty())
            endParagraph();
        if (!m_cell.paragraphs.isEmpty())
            endCell();
        endRow();
        endTable();
        resolveLists();
        return {BodyKind::Rtf, BodyError::None, {}};
    }

private:
    LoadResult bad(const QString& why) { return LoadResult::failed(BodyError::BadRtf, why); }
    State& st() { return m_stack.last(); }

    void enter(Dest dest) {
        st().dest = dest;
        st().owner = true;
    }

    int codePage() {
        const State& s = st();
        if (s.dest == Dest::FontTable) {
            const int cp = m_fonts.value(m_fontNo).codePage;
            return cp ? cp : m_codePage;
        }
        // Older Word names the CJK text's font only as \dbch\afN.
        const int font =
            s.doubleByte && m_fonts.value(s.doubleByteFont).codePage ? s.doubleByteFont : s.font;
        const int cp = m_fonts.value(font).codePage;
        return cp ? cp : m_codePage;
    }

    // --- text ---

    void textByte(char c) {
        if (m_stack.isEmpty())
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (st().dest) {
        case Dest::Picture:
            m_picture.hexDigit(c, RtfReader::kMaxPicture);
            break;
        case Dest::FontTable:
            if (c == ';') {
                flushText();
                m_fonts[m_fontNo].name = m_fontName.trimmed();
                m_fontName.clear();
            } else {
                m_bytes.append(c);
            }
            break;
        case Dest::ColorTable:
            if (c == ';') {
                m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case Dest::Text:
        case Dest::FieldInstruction:
            m_bytes.append(c);
            break;
        default:
            break;
        }
    }

    // Bytes wait here until a control word or group changes what they mean,
    // so a DBCS pair split over two \'hh is decoded whole.
    void flushText() {
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        appendText(CodePage::decode(bytes, codePage()));
    }

    void appendText(const QString& text) {
        switch (st().dest) {
        case Dest::Text: {
            QTextCharFormat f = st().ch;
            if (!st().href.isEmpty()) {
                f.setAnchor(true);
                f.setAnchorHref(st().href);
            }
            if (!m_runs.isEmpty() && m_runs.last().picture.isEmpty() && m_runs.last().format == f)
                m_runs.last().text += text;
            else
                m_runs.append({text, f, {}, {}});
            break;
        }
        case Dest::FontTable:
            m_fontName += text;
            break;
        case Dest::FieldInstruction:
            m_instruction += text;
            break;
        default:
            break;
        }
    }

    void appendChar(char16_t c) {
        flushText();
        appendText(QString(QChar(c)));
    }

    // --- groups ---

    void endGroup() {
        const State closed = m_stack.takeLast();
        if (!closed.owner)
            return;
        switch (closed.dest) {
        case Dest::Picture:
            if (!m_stack.isEmpty() && st().dest == Dest::Text)
                if (const auto run = m_picture.run(closed.ch))
                    m_runs.append(*run);
            break;
        case Dest::FontTable:
            // Text that came before the font table takes its default font.
            for (State& s : m_stack)
                applyFont(s, s.font < 0 ? m_defaultFont : s.font);
            break;
        case Dest::FieldInstruction: {
            static const QRegularExpression link(
                QStringLiteral("HYPERLINK\\s+\"([^\"]*)\"(?:\\s*\\\\l\\s*\"([^\"]*)\")?"));
            const auto m = link.match(m_instruction);
            if (m.hasMatch() && !m_stack.isEmpty())
                st().href =
                    m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + '#' + m.captured(2);
            m_instruction.clear();
            break;
        }
        case Dest::ParagraphNumbering:
            if (!m_stack.isEmpty())
                st().list = closed.list;
            break;
        default:
            break;
        }
    }

    void applyFont(State& s, int font) {
        s.font = font;
        const QString name = m_fonts.value(font).name;
        if (!name.isEmpty())
            s.ch.setFontFamilies({name});
    }

    // --- control words ---

    bool controlWord() {
        const int size = int(m_data.size());
        if (m_pos >= size)
            return true;
        const char c = m_data[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return true;
        }
        const int start = m_pos;
        while (m_pos < size && m_pos - start < 32 &&
               std::isalpha(static_cast<unsigned char>(m_data[m_pos])))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        if (m_pos < size && m_data[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < size && std::isdigit(static_cast<unsigned char>(m_data[m_pos]))) {
            if (digits++ < 10)
                param = param * 10 + (m_data[m_pos] - '0');
            hasParam = true;
            ++m_pos;
        }
        if (negative)
            param = -param;
        param = qBound(qint64(INT_MIN), param, qint64(INT_MAX));
        if (m_pos < size && m_data[m_pos] == ' ')
            ++m_pos;
        if (word == "bin")
            return binary(hasParam ? param : 0);
        if (m_stack.isEmpty())
            return true;
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        flushText();
        const bool star = m_star;
        m_star = false;
        if (!destination(word, star))
            control(word, hasParam, int(param));
        return true;
    }

    void controlSymbol(char c) {
        if (m_stack.isEmpty())
            return;
        if (c == '\'') {
            const int size = int(m_data.size());
            const int hi = m_pos < size ? rtfHexValue(m_data[m_pos]) : -1;
            const int lo = m_pos + 1 < size ? rtfHexValue(m_data[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0)
                return; // truncated: drop it
            m_pos += 2;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            const Dest d = st().dest;
            if (d == Dest::Text || d == Dest::FontTable || d == Dest::FieldInstruction)
                m_bytes.append(char(hi * 16 + lo));
            return;
        }
        if (c == '*') {
            m_star = true;
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        flushText();
        switch (c) {
        case '{':
        case '}':
        case '\\':
            textByte(c);
            break;
        case '~':
            appendChar(0x00a0);
            break;
        case '_':
            appendChar(0x2011);
            break;
        case '\r':
        case '\n':
            if (st().dest == Dest::Text)
                endParagraph();
            break;
        default:
            break;
        }
    }

    bool binary(qint64 n) {
        if (n < 0 || n > m_data.size() - m_pos) {
            m_error = QStringLiteral("RTF 数据不完整：二进制数据超出文件末尾。");
            return false;
        }
        if (!m_stack.isEmpty() && st().dest == Dest::Picture) {
            m_picture.binary(m_data.constData() + m_pos, n, RtfReader::kMaxPicture);
        }
        m_pos += int(n);
        return true;
    }

    // Destination words; true when `word` was one.
    bool destination(const QByteArray& word, bool star) {
        static const QSet<QByteArray> skipped = {"stylesheet",   "info",       "header",
                                                 "headerl",      "headerr",    "headerf",
                                                 "footer",       "footerl",    "footerr",
                                                 "footerf",      "footnote",   "listtext",
                                                 "pntext",       "nonshppict", "object",
                                                 "xe",           "tc",         "txe",
                                                 "rxe",          "themedata",  "colorschememapping",
                                                 "filetbl",      "revtbl",     "annotation",
                                                 "atnid",        "atnauthor",  "pntxta",
                                                 "pntxtb",       "leveltext",  "levelnumbers",
                                                 "listname",     "objdata",    "datastore",
                                                 "latentstyles", "pgdsctbl",   "generator"};
        if (word == "fonttbl")
            enter(Dest::FontTable);
        else if (word == "colortbl")
            enter(Dest::ColorTable);
        else if (word == "listtable")
            enter(Dest::ListTable);
        else if (word == "listoverridetable")
            enter(Dest::ListOverrideTable);
        else if (word == "pict") {
            enter(Dest::Picture);
            m_picture = RtfPicture();
        } else if (word == "fldinst") {
            enter(Dest::FieldInstruction);
            m_instruction.clear();
        } else if (word == "fldrslt" || word == "shppict") {
            if (st().dest != Dest::Text)
                enter(Dest::Skip);
        } else if (word == "pn") {
            enter(Dest::ParagraphNumbering);
        } else if (word == "upr") {
            enter(Dest::UnicodeAlternative);
        } else if (word == "ud") {
            if (st().dest == Dest::UnicodeAlternative)
                enter(Dest::Text);
        } else if (skipped.contains(word) || star) {
            enter(Dest::Skip);
        } else {
            return false;
        }
        return true;
    }

    void control(const QByteArray& w, bool hasParam, int p) {
        State& s = st();
        const bool on = !hasParam || p != 0;
        switch (s.dest) {
        case Dest::FontTable:
            if (w == "f") {
                m_fontNo = p;
                m_fontName.clear();
            } else if (w == "fcharset") {
                m_fonts[m_fontNo].codePage = CodePage::forCharset(p);
            } else if (w == "cpg") {
                m_fonts[m_fontNo].codePage = p;
            }
            return;
        case Dest::ColorTable:
            if (w == "red" || w == "green" || w == "blue") {
                (w == "red" ? m_red : w == "green" ? m_green : m_blue) = qBound(0, p, 255);
                m_colourSet = true;
            }
            return;
        case Dest::ListTable:
            m_lists.listWord(w, p, int(m_stack.size()));
            return;
        case Dest::ListOverrideTable:
            m_lists.overrideWord(w, p);
            return;
        case Dest::Picture:
            m_picture.word(w, p);
            return;
        case Dest::ParagraphNumbering:
            if (w == "pnlvlblt")
                s.list = RtfLists::kPnBullet;
            else if ((w == "pnlvlbody" || w == "pndec") && s.list != RtfLists::kPnBullet)
                s.list = RtfLists::kPnDecimal;
            return;
        case Dest::Skip:
        case Dest::UnicodeAlternative:
            return;
        case Dest::Text:
        case Dest::FieldInstruction:
            break;
        }
        if (documentWord(w, p) || characterWord(w, hasParam, p, on) || paragraphWord(w, p) ||
            tableWord(w, p))
            return;
        if (w == "u") {
            appendChar(char16_t(p < 0 ? p + 65536 : p));
            m_skip = s.uc;
            return;
        }
        if (s.dest != Dest::Text)
            return;
        if (w == "par" || w == "sect" || w == "page")
            endParagraph();
        else if (w == "line")
            appendChar(0x2028);
        else if (w == "tab")
            appendChar('\t');
        else if (w == "emdash")
            appendChar(0x2014);
        else if (w == "endash")
            appendChar(0x2013);
        else if (w == "bullet")
            appendChar(0x2022);
        else if (w == "lquote")
            appendChar(0x2018);
        else if (w == "rquote")
            appendChar(0x2019);
        else if (w == "ldblquote")
            appendChar(0x201c);
        else if (w == "rdblquote")
            appendChar(0x201d);
        else if (w == "emspace" || w == "enspace" || w == "qmspace")
            appendChar(' ');
    }

    bool documentWord(const QByteArray& w, int p) {
        if (w == "ansicpg")
            m_codePage = p;
        else if (w == "deff")
            m_defaultFont = p;
        else if (w == "uc")
            st().uc = qBound(0, p, 10);
        else
            return false;
        return true;
    }

    bool characterWord(const QByteArray& w, bool hasParam, int p, bool on) {
        State& s = st();
        QTextCharFormat& f = s.ch;
        if (w == "plain") {
            f = QTextCharFormat();
            applyFont(s, m_defaultFont);
        } else if (w == "f") {
            applyFont(s, p);
        } else if (w == "fs") {
            if (p > 0)
                f.setFontPointSize(qMin(p, 3276) / 2.0);
        } else if (w == "b") {
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (w == "i") {
            f.setFontItalic(on);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            f.setFontUnderline(on);
        } else if (w == "ulnone") {
            f.setFontUnderline(false);
        } else if (w == "strike") {
            f.setFontStrikeOut(on);
        } else if (w == "dbch" || w == "loch" || w == "hich" || w == "rtlch" || w == "ltrch") {
            s.doubleByte = w == "dbch";
        } else if (w == "af") {
            if (s.doubleByte)
                s.doubleByteFont = p;
        } else if (w == "ab" || w == "ai") {
            // LibreOffice marks bold and italic CJK text this way.
            if (s.doubleByte && w == "ab")
                f.setFontWeight(on ? QFont::Bold : QFont::Normal);
            else if (s.doubleByte)
                f.setFontItalic(on);
        } else if (w == "up" || w == "dn") {
            // A raised or lowered run, as LibreOffice writes super- and subscript.
            const int shift = hasParam ? p : 6; // half-points, 6 when not given
            f.setVerticalAlignment(shift == 0  ? QTextCharFormat::AlignNormal
                                   : w == "up" ? QTextCharFormat::AlignSuperScript
                                               : QTextCharFormat::AlignSubScript);
        } else if (w == "super") {
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (w == "sub") {
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (w == "nosupersub") {
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (w == "cf") {
            const QColor c = m_colours.value(p);
            if (c.isValid())
                f.setForeground(c);
            else
                f.clearForeground();
        } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
            const QColor c = m_colours.value(p);
            if (c.isValid() && p > 0)
                f.setBackground(c);
            else
                f.clearBackground();
        } else {
            return false;
        }
        return true;
    }

    bool paragraphWord(const QByteArray& w, int p) {
        State& s = st();
        QTextBlockFormat& b = s.para;
        if (w == "pard") {
            b = QTextBlockFormat();
            s.lineSpacing = 0;
            s.lineMultiple = false;
            s.tabs.clear();
            s.inTable = false;
            s.list = -1;
        } else if (w == "ql") {
            b.setAlignment(Qt::AlignLeft);
        } else if (w == "qc") {
            b.setAlignment(Qt::AlignHCenter);
        } else if (w == "qr") {
            b.setAlignment(Qt::AlignRight);
        } else if (w == "qj") {
            b.setAlignment(Qt::AlignJustify);
        } else if (w == "li" || w == "lin") {
            b.setLeftMargin(p / kTwipsPerPixel);
        } else if (w == "ri" || w == "rin") {
            b.setRightMargin(p / kTwipsPerPixel);
        } else if (w == "fi") {
            b.setTextIndent(p / kTwipsPerPixel);
        } else if (w == "sb") {
            b.setTopMargin(p / kTwipsPerPixel);
        } else if (w == "sa") {
            b.setBottomMargin(p / kTwipsPerPixel);
        } else if (w == "sl") {
            s.lineSpacing = p;
        } else if (w == "slmult") {
            s.lineMultiple = p != 0;
        } else if (w == "tqr") {
            s.nextTab = QTextOption::RightTab;
        } else if (w == "tqc") {
            s.nextTab = QTextOption::CenterTab;
        } else if (w == "tqdec") {
            s.nextTab = QTextOption::DelimiterTab;
        } else if (w == "tx") {
            s.tabs.append(QTextOption::Tab(qreal(p) / kTwipsPerPixel, s.nextTab));
            s.nextTab = QTextOption::LeftTab;
        } else if (w == "ls") {
            s.list = p;
        } else {
            return false;
        }
        return true;
    }

    bool tableWord(const QByteArray& w, int p) {
        if (w == "intbl")
            st().inTable = true;
        else if (w == "itap")
            st().inTable = p > 0;
        else if (w == "trowd") {
            m_rowDefs.clear();
            m_cellDef = RtfCell();
        } else if (w == "cellx") {
            m_cellDef.right = qBound(0, p, kMaxCellTwips);
            if (m_rowDefs.size() < kMaxTableColumns)
                m_rowDefs.append(m_cellDef);
            m_cellDef = RtfCell();
        } else if (w == "clmgf")
            m_cellDef.hMergeFirst = true;
        else if (w == "clmrg")
            m_cellDef.hMerged = true;
        else if (w == "clvmgf")
            m_cellDef.vMergeFirst = true;
        else if (w == "clvmrg")
            m_cellDef.vMerged = true;
        else if (w == "clcbpat")
            m_cellDef.background = m_colours.value(p);
        else if (w == "cell" || w == "nestcell") {
            st().inTable = true;
            endParagraph();
            endCell();
        } else if (w == "row")
            endRow();
        else
            return false;
        return true;
    }

    // --- paragraphs and tables ---

    void endParagraph() {
        flushText();
        State& s = st();
        RtfParagraph p;
        p.block = s.para;
        if (s.lineSpacing != 0) {
            if (s.lineMultiple && s.lineSpacing > 0)
                p.block.setLineHeight(qRound(s.lineSpacing * 100.0 / 240),
                                      QTextBlockFormat::ProportionalHeight);
            else if (s.lineSpacing < 0)
                p.block.setLineHeight(-s.lineSpacing / kTwipsPerPixel,
                                      QTextBlockFormat::FixedHeight);
            else
                p.block.setLineHeight(s.lineSpacing / kTwipsPerPixel,
                                      QTextBlockFormat::MinimumHeight);
        }
        if (!s.tabs.isEmpty())
            p.block.setTabPositions(s.tabs);
        p.mark = s.ch;
        p.mark.setAnchor(false);
        p.mark.clearProperty(QTextFormat::AnchorHref);
        p.list = s.list;
        p.runs = m_runs;
        m_runs.clear();
        if (s.inTable) {
            m_cell.paragraphs.append(p);
        } else {
            endRow();
            endTable();
            m_out->items.append(p);
        }
    }

    void endCell() {
        if (m_row.size() >= kMaxTableColumns) {
            // No table has more columns: the rest goes into the last cell.
            m_row.last().paragraphs += m_cell.paragraphs;
            m_cell = RtfCell();
            return;
        }
        const int i = int(m_row.size());
        RtfCell cell = i < m_rowDefs.size() ? m_rowDefs[i] : RtfCell();
        cell.paragraphs = m_cell.paragraphs;
        m_cell = RtfCell();
        m_row.append(cell);
    }

    void endRow() {
        if (!m_cell.paragraphs.isEmpty())
            endCell();
        if (m_row.isEmpty())
            return;
        // The definitions may come after the cells (newer Word repeats them).
        for (int i = 0; i < m_row.size() && i < m_rowDefs.size(); ++i) {
            QList<RtfParagraph> paragraphs = m_row[i].paragraphs;
            m_row[i] = m_rowDefs[i];
            m_row[i].paragraphs = paragraphs;
        }
        m_table.rows.append(m_row);
        m_row.clear();
    }

    void endTable() {
        if (m_table.rows.isEmpty())
            return;
        m_out->items.append(m_table);
        m_table = RtfTable();
    }

    void resolveLists() {
        QSet<int> used;
        for (const auto& item : m_out->items)
            if (const auto* p = std::get_if<RtfParagraph>(&item))
                used.insert(p->list);
        for (const RtfTable& t : tables())
            for (const auto& row : t.rows)
                for (const RtfCell& cell : row)
                    for (const RtfParagraph& p : cell.paragraphs)
                        used.insert(p.list);
        used.remove(-1);
        for (int key : used)
            m_out->lists.insert(key, m_lists.format(key));
        for (auto& item : m_out->items)
            if (auto* p = std::get_if<RtfParagraph>(&item))
                placeListItem(*p);
        for (auto& item : m_out->items)
            if (auto* t = std::get_if<RtfTable>(&item))
                for (auto& row : t->rows)
                    for (RtfCell& cell : row)
                        for (RtfParagraph& p : cell.paragraphs)
                            placeListItem(p);
    }

    QList<RtfTable> tables() const {
        QList<RtfTable> all;
        for (const auto& item : m_out->items)
            if (const auto* t = std::get_if<RtfTable>(&item))
                all.append(*t);
        return all;
    }

    void placeListItem(RtfParagraph& p) {
        if (p.list == -1)
            return;
        const QTextListFormat f = m_out->lists.value(p.list);
        p.block.setLeftMargin(ListStyle::leftIndent(f));
        p.block.setTextIndent(0);
    }

    const QByteArray& m_data;
    int m_pos = 0;
    RtfContent* m_out = nullptr;
    QList<State> m_stack;
    QByteArray m_bytes;
    QList<RtfRun> m_runs;
    int m_skip = 0;
    bool m_star = false;
    QString m_error;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontNo = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    RtfLists m_lists;
    RtfPicture m_picture;
    QString m_instruction;
    QList<RtfCell> m_rowDefs;
    RtfCell m_cellDef;
    RtfCell m_cell;
    QList<RtfCell> m_row;
    RtfTable m_table;
};

LoadResult parse(const QByteArray& data, RtfContent& content) {
    if (!RtfReader::looksLikeRtf(data))
        return LoadResult::failed(BodyError::NotRtf, QStringLiteral("不是 RTF 格式。"));
    return Parser(data).parse(content);
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray& data) {
    return data.size() > 5 && data.startsWith("{\\rtf");
}

LoadResult RtfReader::load(const QByteArray& data, QTextDocument& doc) {
    return replaceContent(doc, [&] {
        RtfContent content;
        const LoadResult result = parse(data, content);
        if (result.ok()) {
            QTextCursor cursor(&doc);
            content.build(cursor, true);
        }
        return result;
    });
}

LoadResult RtfReader::insert(const QByteArray& data, QTextCursor& cursor) {
    return guardedRead([&] {
        RtfContent content;
        const LoadResult result = parse(data, content);
        if (!result.ok())
            return result;
        const EditBlock block(cursor);
        cursor.removeSelectedText();
        // Into an empty paragraph the first paragraph brings its own format.
        content.build(cursor, cursor.block().text().isEmpty());
        return result;
    });
}

} // namespace platform::richtext
