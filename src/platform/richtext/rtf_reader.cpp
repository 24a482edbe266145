/*
 * Reads RTF bytes in one pass with a stack of group states, and either builds RtfContent or only
 * counts paragraphs into a ParagraphTally. The run loop hands each brace, control word and text
 * byte to its handler. Text bytes wait in m_bytes until they are decoded with the current code
 * page into m_text. m_text becomes a run in m_runs, and each paragraph goes to the output items or
 * to the table cell being read. At the end of the file the open paragraph, cell, row and table are
 * closed, and the lists are resolved only when building. The public RtfReader calls create one
 * Parser per input and call either parse or count on it, never both.
 */
#include "platform/richtext/rtf_reader.h"

#include "platform/richtext/code_page.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_parts.h"
#include "platform/richtext/rtf_state.h"
#include "platform/richtext/rtf_words.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace platform::richtext {

namespace {

using Dest = RtfDest;
using State = RtfState;

// A font table entry; a code page of 0 means the document's \ansicpg value applies (see
// codePage()).
struct Font {
    QString name;
    int codePage = 0;
};

// Returned when the header check fails or when no group was ever opened.
LoadResult notRtf() {
    return LoadResult::failed(BodyError::NotRtf, QStringLiteral("不是 RTF 格式。"));
}

// Reads the content to build it, or only counts what it would build: then
// no paragraph, run or format is kept, and a table only in the few bytes
// of RtfTableTally, so a file of millions of paragraphs costs little.
class Parser {
public:
    // Only a raw pointer to `data`'s bytes is kept, so `data` must outlive the parser; m_size is
    // capped at INT_MAX so every position fits in an int.
    explicit Parser(const QByteArray& data)
        : m_data(data.constData()), m_size(int(qMin(data.size(), qsizetype(INT_MAX)))) {}

    // m_counted stays null here, so every step keeps what it reads.
    LoadResult parse(RtfContent& out) {
        m_out = &out;
        return run();
    }

    // m_out stays null: each step that would write to it checks m_counted first, and resolveLists
    // is not run.
    LoadResult count(ParagraphTally& tally) {
        m_counted = &tally;
        return run();
    }

private:
    // A '{' pushes a copy of the parent's state so formatting is inherited, and a '}' pops it; the
    // order of the closing calls after the loop (paragraph, cell, row, table) lets a file without
    // its final \par or \row keep its last content.
    LoadResult run() {
        while (m_pos < m_size) {
            const char c = m_data[m_pos++];
            if (c == '{') {
                flushRun();
                // The depth is checked before the push, so the stack never holds more than
                // kMaxDepth states.
                if (m_stack.size() >= RtfReader::kMaxDepth)
                    return bad(QStringLiteral("RTF 分组嵌套过深。"));
                State s = m_stack.isEmpty() ? State() : m_stack.last();
                // A new group owns no destination until a destination word calls enter(), so only
                // the group that entered it runs endGroup's handling.
                s.owner = false;
                m_stack.append(s);
                m_skip = 0;
            } else if (c == '}') {
                flushRun();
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
        // The stack is empty only if no '{' was ever read.
        if (m_stack.isEmpty())
            return notRtf();
        flushRun();
        if (paragraphPending())
            endParagraph();
        if (m_cell.hasParagraphs())
            endCell();
        endRow();
        endTable();
        // The lists are resolved after all paragraphs exist, so that every paragraph naming the
        // same list gets the same key.
        if (m_out)
            resolveLists();
        return {BodyKind::Rtf, BodyError::None, {}};
    }

    LoadResult bad(const QString& why) { return LoadResult::failed(BodyError::BadRtf, why); }
    // The stack must not be empty; callers that can run before the first '{' check this first.
    State& st() { return m_stack.last(); }

    // Marks the current group as the owner, so that endGroup acts when this group closes.
    void enter(Dest dest) {
        st().dest = dest;
        st().owner = true;
    }

    // Inside the font table, the font being defined gives the code page. Elsewhere the \dbch font
    // is used if it has a code page, otherwise the current \f font. A code page of 0 falls back to
    // \ansicpg (1252 until it is set). Example: \f1 without \fcharset or \cpg has code page 0, so
    // its bytes decode as 1252.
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
        // Bytes that come before the first group are dropped.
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
            // Pending bytes are decoded before the name is closed, while m_fontNo still names this
            // font, so the name decodes in the font's own code page.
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
                // An entry with no \red, \green or \blue appends a default QColor, so the colour
                // indices still match the order of the entries.
                m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case Dest::Text:
        case Dest::FieldInstruction:
            m_bytes.append(c);
            break;
        case Dest::LevelText:
            // A raw byte becomes the character with the same code (0 to 255), just as \'hh does
            // here.
            levelTextChar(QChar(uchar(c)));
            break;
        default:
            break;
        }
    }

    // Bytes wait here until a control word or group changes what they mean,
    // so a DBCS pair split over two \'hh is decoded whole.
    void flushText() {
        // Decoding uses the state current at the moment of the call, so it must happen before any
        // format or destination changes; flushRun calls it at every brace and control word.
        if (m_bytes.isEmpty())
            return;
        const QString text = CodePage::decode(m_bytes, codePage());
        m_bytes.clear();
        appendText(text);
    }

    void appendText(QStringView text) {
        // Text that arrives in any other destination is dropped.
        switch (st().dest) {
        case Dest::Text:
            m_text += text;
            break;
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

    // A list level's text is a count and a few characters: more is no
    // marker, and is not kept.
    void levelTextChar(QChar c) {
        // Characters past 64 are dropped.
        if (m_levelText.size() < 64)
            m_levelText += c;
    }

    void appendChar(char16_t c) {
        // Pending bytes are decoded first, so that they stay before this character.
        flushText();
        appendText(QStringView(&c, 1));
    }

    // Characters gather in m_text while their format holds; every word that
    // may change the format or the destination first ends the run here.
    void flushRun() {
        flushText();
        if (m_text.isEmpty())
            return;
        // When only counting, no format is built; the text only goes into the paragraph's tally.
        if (m_counted) {
            m_paragraph.addText(m_text);
            m_paragraphHasRuns = true;
            m_text.clear();
            return;
        }
        QTextCharFormat f = st().ch;
        // The link from an enclosing field becomes the run's anchor.
        if (!st().href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(st().href);
        }
        // A run joins the previous one when the formats are equal and the previous run is not a
        // picture; e.g. "ab" and then "cd" in the same format become one run "abcd".
        if (!m_runs.isEmpty() && m_runs.last().picture.isEmpty() && m_runs.last().format == f)
            m_runs.last().text += m_text;
        else
            m_runs.append({m_text, f, {}, {}});
        m_text.clear();
    }

    // --- groups ---

    void endGroup() {
        // Only the group that entered a destination handles its end; inner groups that only
        // inherited it just pop.
        const State closed = m_stack.takeLast();
        if (!closed.owner)
            return;
        switch (closed.dest) {
        case Dest::Picture:
            // A picture is kept only when the group around it is body text, and it takes the
            // character format of its own group.
            if (!m_stack.isEmpty() && st().dest == Dest::Text)
                if (const auto run = m_picture.run(closed.ch))
                    addPicture(*run);
            break;
        case Dest::FontTable:
            // Text that came before the font table takes its default font.
            for (State& s : m_stack)
                applyFont(s, s.font < 0 ? m_defaultFont : s.font);
            break;
        case Dest::FieldInstruction: {
            // Captures the target and an optional \l bookmark; e.g. HYPERLINK "doc" \l "part"
            // gives the href "doc#part". The href is set on the parent group, so a result group
            // opened after this one inherits it.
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
            // The \pn group closes before its paragraph ends, so its list key is copied out to the
            // enclosing group.
            if (!m_stack.isEmpty())
                st().list = closed.list;
            break;
        case Dest::LevelText:
            // The level's text reaches the list table only once the level text group is complete.
            m_lists.levelText(m_levelText);
            m_levelText.clear();
            break;
        default:
            break;
        }
    }

    void applyFont(State& s, int font) {
        // The font number is stored even when the table names no such font; the format's family
        // changes only when there is a name.
        s.font = font;
        const QString name = m_fonts.value(font).name;
        if (!name.isEmpty())
            s.ch.setFontFamilies({name});
    }

    // --- control words ---

    bool controlWord() {
        // A backslash as the last byte is ignored.
        if (m_pos >= m_size)
            return true;
        const char c = m_data[m_pos];
        // A backslash followed by a non-letter is a control symbol, e.g. \' or \*.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return true;
        }
        const int start = m_pos;
        while (m_pos < m_size && std::isalpha(static_cast<unsigned char>(m_data[m_pos]))) {
            // Longer words are no RTF; taken as text, a megabyte of letters
            // would make one word no layout can break.
            if (m_pos - start == RtfReader::kMaxWordLetters) {
                m_error =
                    QStringLiteral("RTF 控制字超过 %1 个字母。").arg(RtfReader::kMaxWordLetters);
                return false;
            }
            ++m_pos;
        }
        const QByteArrayView spelling(m_data + start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        if (m_pos < m_size && m_data[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_size && std::isdigit(static_cast<unsigned char>(m_data[m_pos]))) {
            // At most ten digits are added up, so param cannot overflow a qint64; any further
            // digits are read but ignored.
            if (digits++ < 10)
                param = param * 10 + (m_data[m_pos] - '0');
            hasParam = true;
            ++m_pos;
        }
        if (negative)
            param = -param;
        // E.g. \fs99999999999 adds up 9999999999, which is then clamped to INT_MAX.
        param = qBound(qint64(INT_MIN), param, qint64(INT_MAX));
        // One space after a word only ends the word and is not text.
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;
        // \uN is nine in ten words of Chinese text: it goes first, unlooked-up.
        const RtfWord word =
            spelling.size() == 1 && spelling[0] == 'u' ? RtfWord::UnicodeChar : rtfWord(spelling);
        // \bin is handled before the skip and group checks because its bytes must be stepped over
        // in every destination; without a number it covers 0 bytes.
        if (word == RtfWord::Bin)
            return binary(hasParam ? param : 0);
        if (m_stack.isEmpty())
            return true;
        // A skipped control word counts as one fallback character.
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        // \* applies only to the word right after it.
        const bool star = m_star;
        m_star = false;
        if (word == RtfWord::UnicodeChar && !star) {
            flushText(); // a character never changes the format: the run goes on
            unicodeChar(int(param));
            return true;
        }
        // Any other word may change the format or the destination, so the run is closed first.
        flushRun();
        if (!destination(word, star))
            control(word, hasParam, int(param));
        return true;
    }

    void unicodeChar(int value) {
        State& s = st();
        const char16_t c = char16_t(value < 0 ? value + 65536 : value);
        if (s.dest == Dest::LevelText)
            levelTextChar(QChar(c));
        else if (s.dest == Dest::Text || s.dest == Dest::FieldInstruction)
            appendChar(c);
        else
            return;
        m_skip = s.uc;
    }

    void controlSymbol(char c) {
        if (m_stack.isEmpty())
            return;
        if (c == '\'') {
            // Both hex digits must be present; otherwise the symbol is dropped and its characters
            // are read as they come.
            const int hi = m_pos < m_size ? rtfHexValue(m_data[m_pos]) : -1;
            const int lo = m_pos + 1 < m_size ? rtfHexValue(m_data[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0)
                return; // truncated: drop it
            m_pos += 2;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            const Dest d = st().dest;
            // The byte waits in m_bytes, so two \'hh in a row decode together as one character
            // when the code page uses two bytes per character.
            if (d == Dest::Text || d == Dest::FontTable || d == Dest::FieldInstruction)
                m_bytes.append(char(hi * 16 + lo));
            else if (d == Dest::LevelText) // its length and number places are raw bytes
                levelTextChar(QChar(hi * 16 + lo));
            return;
        }
        if (c == '*') {
            // The next control word is marked, so an unknown destination it starts is skipped.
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
            // Escaped braces and backslashes are literal text in the current destination.
            textByte(c);
            break;
        case '~':
            appendChar(0x00a0);
            break;
        case '_':
            appendChar(0x2011);
            break;
        // An escaped line break ends the paragraph, as \par does.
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
        // The count must fit in the bytes that are left, so m_pos never passes m_size and the int
        // cast below cannot overflow.
        if (n < 0 || n > m_size - m_pos) {
            m_error = QStringLiteral("RTF 数据不完整：二进制数据超出文件末尾。");
            return false;
        }
        // The bytes are kept only inside a picture; anywhere else they are stepped over.
        if (!m_stack.isEmpty() && st().dest == Dest::Picture) {
            m_picture.binary(m_data + m_pos, n, RtfReader::kMaxPicture);
        }
        m_pos += int(n);
        return true;
    }

    // Destination words; true when `word` was one.
    bool destination(RtfWord word, bool star) {
        switch (word) {
        case RtfWord::FontTable:
            enter(Dest::FontTable);
            return true;
        case RtfWord::ColorTable:
            enter(Dest::ColorTable);
            return true;
        case RtfWord::ListTable:
            enter(Dest::ListTable);
            return true;
        case RtfWord::ListOverrideTable:
            enter(Dest::ListOverrideTable);
            return true;
        case RtfWord::Picture:
            enter(Dest::Picture);
            // Each picture starts from an empty one, so no data or size carries over from the one
            // before.
            m_picture = RtfPicture();
            return true;
        case RtfWord::FieldInstruction:
            enter(Dest::FieldInstruction);
            m_instruction.clear();
            return true;
        case RtfWord::FieldResult:
            // In body text the field result stays text, so the text of a link is shown; elsewhere
            // it is skipped.
            if (st().dest != Dest::Text)
                enter(Dest::Skip);
            return true;
        case RtfWord::ParagraphNumbering:
            enter(Dest::ParagraphNumbering);
            return true;
        case RtfWord::LevelText:
            // A level's text is read only inside the list table.
            enter(st().dest == Dest::ListTable ? Dest::LevelText : Dest::Skip);
            m_levelText.clear();
            return true;
        case RtfWord::UnicodeAlternative:
            enter(Dest::UnicodeAlternative);
            return true;
        case RtfWord::UnicodeText:
            // Inside the Unicode alternative group only this inner group is read as text; the rest
            // of that group is ignored.
            if (st().dest == Dest::UnicodeAlternative)
                enter(Dest::Text);
            return true;
        default:
            // An unknown word without \* is not a destination and goes on to control().
            if (word != RtfWord::SkippedDestination && !star)
                return false;
            enter(Dest::Skip);
            return true;
        }
    }

    void control(RtfWord w, bool hasParam, int p) {
        State& s = st();
        switch (s.dest) {
        case Dest::FontTable:
            // \fN starts a new entry. \fcharset and \cpg both set the entry's code page, so
            // whichever comes later wins.
            if (w == RtfWord::Font) {
                m_fontNo = p;
                m_fontName.clear();
            } else if (w == RtfWord::FontCharset) {
                m_fonts[m_fontNo].codePage = CodePage::forCharset(p);
            } else if (w == RtfWord::CodePage) {
                m_fonts[m_fontNo].codePage = p;
            }
            return;
        case Dest::ColorTable:
            if (w == RtfWord::Red || w == RtfWord::Green || w == RtfWord::Blue) {
                (w == RtfWord::Red     ? m_red
                 : w == RtfWord::Green ? m_green
                                       : m_blue) = qBound(0, p, 255);
                m_colourSet = true;
            }
            return;
        case Dest::ListTable:
            // The group depth lets the list table tell when a \listlevel group has closed.
            m_lists.listWord(w, p, int(m_stack.size()));
            return;
        case Dest::ListOverrideTable:
            m_lists.overrideWord(w, p);
            return;
        case Dest::Picture:
            m_picture.word(w, p);
            return;
        case Dest::ParagraphNumbering:
            // A bullet wins over decimal whichever comes first.
            if (w == RtfWord::NumberingBullet)
                s.list = RtfLists::kPnBullet;
            else if (w == RtfWord::NumberingDecimal && s.list != RtfLists::kPnBullet)
                s.list = RtfLists::kPnDecimal;
            return;
        case Dest::LevelText:
            if (w == RtfWord::UnicodeSkip)
                s.uc = qBound(0, p, 10);
            return;
        case Dest::Skip:
        case Dest::UnicodeAlternative:
            return;
        case Dest::Text:
        case Dest::FieldInstruction:
            break;
        }
        // The checks go in order, and the first one that knows the word takes it; character words
        // such as \line are applied only in body text.
        if (documentWord(w, p) || characterWord(w, hasParam, p) || s.paragraphWord(w, p) ||
            tableWord(w, p))
            return;
        if (s.dest == Dest::Text)
            textWord(w);
    }

    // Words that stand for a character or end the paragraph.
    void textWord(RtfWord w) {
        switch (w) {
        case RtfWord::Par:
            endParagraph();
            break;
        case RtfWord::Page:
            pageBreak();
            break;
        case RtfWord::Line:
            appendChar(0x2028);
            break;
        case RtfWord::Tab:
            appendChar('\t');
            break;
        case RtfWord::EmDash:
            appendChar(0x2014);
            break;
        case RtfWord::EnDash:
            appendChar(0x2013);
            break;
        case RtfWord::Bullet:
            appendChar(0x2022);
            break;
        case RtfWord::LeftQuote:
            appendChar(0x2018);
            break;
        case RtfWord::RightQuote:
            appendChar(0x2019);
            break;
        case RtfWord::LeftDoubleQuote:
            appendChar(0x201c);
            break;
        case RtfWord::RightDoubleQuote:
            appendChar(0x201d);
            break;
        case RtfWord::Space:
            appendChar(' ');
            break;
        default:
            break;
        }
    }

    bool documentWord(RtfWord w, int p) {
        switch (w) {
        case RtfWord::AnsiCodePage:
            m_codePage = p;
            return true;
        case RtfWord::DefaultFont:
            m_defaultFont = p;
            return true;
        case RtfWord::UnicodeSkip:
            st().uc = qBound(0, p, 10);
            return true;
        default:
            return false;
        }
    }

    // \plain and \fN need the font table; the rest is the group's own.
    bool characterWord(RtfWord w, bool hasParam, int p) {
        State& s = st();
        // \plain resets the format to the default font named by \deff.
        if (w == RtfWord::Plain) {
            s.ch = QTextCharFormat();
            applyFont(s, m_defaultFont);
            return true;
        }
        if (w == RtfWord::Font) {
            applyFont(s, p);
            return true;
        }
        return s.characterWord(w, hasParam, p, m_colours);
    }

    bool tableWord(RtfWord w, int p) {
        switch (w) {
        case RtfWord::InTable:
            st().inTable = true;
            return true;
        case RtfWord::TableDepth:
            st().inTable = p > 0;
            return true;
        case RtfWord::RowDefaults:
            // \trowd starts new definitions for the next row, so the previous row's cells no
            // longer apply.
            m_rowDefs.clear();
            m_cellDef = RtfCell();
            m_rowWidthUnit = 0;
            m_rowWidth = 0;
            return true;
        case RtfWord::RowWidthUnit:
            m_rowWidthUnit = p;
            return true;
        case RtfWord::RowWidth:
            m_rowWidth = p;
            return true;
        case RtfWord::CellEdge:
            // The right edge is clamped to 0..kMaxCellTwips. The merge and shading words read
            // since the last \cellx belong to this cell. Cells past kMaxTableColumns are dropped.
            m_cellDef.right = qBound(0, p, kMaxCellTwips);
            if (m_rowDefs.size() < kMaxTableColumns)
                m_rowDefs.append(m_cellDef);
            m_cellDef = RtfCell();
            return true;
        case RtfWord::CellMergeFirst:
            m_cellDef.hMergeFirst = true;
            return true;
        case RtfWord::CellMerged:
            m_cellDef.hMerged = true;
            return true;
        case RtfWord::CellVMergeFirst:
            m_cellDef.vMergeFirst = true;
            return true;
        case RtfWord::CellVMerged:
            m_cellDef.vMerged = true;
            return true;
        case RtfWord::CellBackground:
            // An index outside the colour table gives a default QColor.
            m_cellDef.background = m_colours.value(p);
            return true;
        case RtfWord::Cell:
            // \cell is taken as being in a table even without \intbl. Its paragraph is closed even
            // when empty, so each cell has at least one paragraph.
            st().inTable = true;
            endParagraph();
            endCell();
            return true;
        case RtfWord::Row:
            endRow();
            return true;
        default:
            return false;
        }
    }

    // --- paragraphs and tables ---

    void addPicture(const RtfRun& run) {
        // When counting, a picture is one object in the paragraph's tally.
        if (!m_counted) {
            m_runs.append(run);
            return;
        }
        m_paragraph.addObject();
        m_paragraphHasRuns = true;
    }

    // The paragraph being read has text or a picture.
    bool paragraphPending() const { return m_counted ? m_paragraphHasRuns : !m_runs.isEmpty(); }

    // \page ends the paragraph it is in, if any, and the next one starts
    // the new page.
    void pageBreak() {
        flushRun();
        if (paragraphPending())
            endParagraph();
        m_pageBreak = true;
    }

    void endParagraph() {
        flushRun();
        if (m_counted) {
            countParagraph();
            return;
        }
        State& s = st();
        RtfParagraph p;
        p.block = s.blockFormat();
        p.mark = s.ch;
        // The paragraph mark keeps the text's format but never the link.
        p.mark.setAnchor(false);
        p.mark.clearProperty(QTextFormat::AnchorHref);
        p.list = s.list;
        p.listLevel = s.listLevel;
        p.runs = m_runs;
        m_runs.clear();
        // A pending \page applies to this paragraph, then is cleared.
        if (m_pageBreak)
            p.block.setPageBreakPolicy(p.block.pageBreakPolicy() |
                                       QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreak = false;
        if (s.inTable) {
            m_cell.paragraphs.append(p);
        } else {
            // A paragraph outside a table ends any open row and table first, so the table comes
            // before it in the items.
            endRow();
            endTable();
            m_out->items.append(p);
        }
    }

    // As the builder takes paragraphs: one into the current block when it
    // is fresh, each after it otherwise.
    void countParagraph() {
        // std::exchange hands the tally on and leaves an empty one for the next paragraph.
        const ParagraphTally paragraph = std::exchange(m_paragraph, ParagraphTally());
        m_paragraphHasRuns = false;
        m_pageBreak = false;
        if (st().inTable) {
            m_cell.countParagraph(paragraph);
            return;
        }
        endRow();
        endTable();
        // m_fresh is true at the start and after a counted table; a paragraph then continues the
        // current block instead of starting the next one.
        if (!m_fresh)
            m_counted->nextParagraph();
        m_fresh = false;
        m_counted->continueWith(paragraph);
    }

    void endCell() {
        RtfCell cell = std::exchange(m_cell, RtfCell());
        // This condition also implies that m_row is not empty.
        if (m_row.size() >= kMaxTableColumns) {
            // No table has more columns: the rest goes into the last cell.
            m_row.last().appendParagraphs(cell);
            return;
        }
        const int i = int(m_row.size());
        // The definition with the same index gives the cell its shape; endRow applies the
        // definitions again in case they came after the cells.
        if (i < m_rowDefs.size())
            cell.takeShape(m_rowDefs[i]);
        m_row.append(cell);
    }

    void endRow() {
        if (m_cell.hasParagraphs())
            endCell();
        if (m_row.isEmpty())
            return;
        // The definitions may come after the cells (newer Word repeats them).
        for (int i = 0; i < m_row.size() && i < m_rowDefs.size(); ++i)
            m_row[i].takeShape(m_rowDefs[i]);
        if (m_counted) {
            m_tableTally.addRow(m_row);
        } else {
            // Only the first row sets the width; e.g. \trwWidth2500 in fiftieths of a percent
            // gives 50.0, and the value is clamped to 1..5000 first.
            if (m_table.rows.isEmpty() && m_rowWidthUnit == kWidthInFiftiethsOfAPercent)
                m_table.widthPercent = qBound(1, m_rowWidth, 100 * 50) / 50.0;
            m_table.rows.append(m_row);
        }
        m_row.clear();
    }

    void endTable() {
        // After a counted table, the next paragraph continues the block instead of calling
        // nextParagraph.
        if (m_counted && !m_tableTally.isEmpty()) {
            m_tableTally.addTo(*m_counted);
            m_fresh = true;
        }
        // When only counting, m_table never gets rows, so nothing is written through the null
        // m_out.
        if (m_table.rows.isEmpty())
            return;
        m_out->items.append(m_table);
        m_table = RtfTable();
    }

    // Each list and level the paragraphs name becomes one list of the
    // document, so its numbering runs through all its paragraphs.
    void resolveLists() {
        // Pointers into the items and cells are collected first; they stay valid because items are
        // not added during this pass.
        QList<RtfParagraph*> paragraphs;
        for (auto& item : m_out->items) {
            if (auto* p = std::get_if<RtfParagraph>(&item))
                paragraphs.append(p);
            else if (auto* t = std::get_if<RtfTable>(&item))
                for (auto& row : t->rows)
                    for (RtfCell& cell : row)
                        for (RtfParagraph& p : cell.paragraphs)
                            paragraphs.append(&p);
        }
        // Each distinct (list, level) pair gets a key in the order it is first seen; e.g. (1,0),
        // (1,1), (1,0) give the keys 0, 1, 0.
        QHash<QPair<int, int>, int> keys;
        for (RtfParagraph* p : paragraphs) {
            // -1 means the paragraph is in no list.
            if (p->list == -1)
                continue;
            const QPair<int, int> named(p->list, p->listLevel);
            auto key = keys.find(named);
            if (key == keys.end()) {
                key = keys.insert(named, int(keys.size()));
                m_out->lists.insert(*key, m_lists.format(p->list, p->listLevel));
            }
            p->list = *key;
            const QTextListFormat f = m_out->lists.value(p->list);
            // The list's indent replaces the paragraph's own left indent and first-line indent.
            p->block.setLeftMargin(ListStyle::leftIndent(f));
            p->block.setTextIndent(0);
        }
    }

    const char* const m_data;
    const int m_size;
    int m_pos = 0;
    RtfContent* m_out = nullptr;
    // When only counting: the tally, the paragraph being read, whether the
    // next paragraph goes into the current block, and the table being read.
    ParagraphTally* m_counted = nullptr;
    ParagraphTally m_paragraph;
    bool m_paragraphHasRuns = false;
    bool m_fresh = true;
    RtfTableTally m_tableTally;
    QList<State> m_stack;
    QByteArray m_bytes;
    QString m_text; // of the run being read, in the current format
    QList<RtfRun> m_runs;
    int m_skip = 0;
    bool m_star = false;
    QString m_error;
    int m_codePage = 1252;
    bool m_pageBreak = false; // the next paragraph starts a page
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontNo = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    RtfLists m_lists;
    QString m_levelText;
    RtfPicture m_picture;
    QString m_instruction;
    QList<RtfCell> m_rowDefs;
    RtfCell m_cellDef;
    int m_rowWidthUnit = 0;
    int m_rowWidth = 0;
    RtfCell m_cell;
    QList<RtfCell> m_row;
    RtfTable m_table;
};

LoadResult parse(const QByteArray& data, RtfContent& content) {
    // Only input that passes the header check is parsed.
    if (!RtfReader::looksLikeRtf(data))
        return notRtf();
    return Parser(data).parse(content);
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray& data) {
    // More than five bytes, starting with "{\rtf"; the five bytes "{\rtf" alone fail.
    return data.size() > 5 && data.startsWith("{\\rtf");
}

LoadResult RtfReader::load(const QByteArray& data, QTextDocument& doc) {
    // The document gets content only when parsing succeeded; replaceContent wraps the whole step.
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

LoadResult RtfReader::read(const QByteArray& data, RtfContent& content) {
    // Same parse as load, but the content is not built.
    return guardedRead([&] { return parse(data, content); });
}

LoadResult RtfReader::count(const QByteArray& data, ParagraphTally& tally) {
    // The header is checked here, because counting does not go through parse().
    return guardedRead([&] { return looksLikeRtf(data) ? Parser(data).count(tally) : notRtf(); });
}

LoadResult RtfReader::insert(const QByteArray& data, QTextCursor& cursor) {
    return guardedRead([&] {
        RtfContent content;
        // The whole input is parsed before the cursor's text is touched, so a failure leaves the
        // document as it was.
        const LoadResult result = parse(data, content);
        if (!result.ok())
            return result;
        // The selection is removed and the content is built inside one editing block.
        const EditBlock block(cursor);
        cursor.removeSelectedText();
        // Into an empty paragraph the first paragraph brings its own format.
        content.build(cursor, cursor.block().text().isEmpty());
        return result;
    });
}

} // namespace platform::richtext
