/*
 * Applies RTF character and paragraph control words to the formats an RTF group carries, and turns
 * the gathered paragraph state into a Qt block format. characterWord and paragraphWord each return
 * false for a word they do not handle, so a caller can offer a word to one, then the other, then
 * handle it itself. Line spacing and tab stops are kept as raw values beside `para` and only
 * folded into a block format by blockFormat, so \sl and \slmult may arrive in either order.
 */
#include "platform/richtext/rtf_state.h"

#include "platform/richtext/list_style.h"
#include "platform/richtext/rtf_content.h"

namespace platform::richtext {

// `colours` is the document's colour table, looked up by the word's parameter; an index outside it
// gives an invalid colour, which clears the colour instead of setting one.
bool RtfState::characterWord(RtfWord w, bool hasParam, int p, const QList<QColor>& colours) {
    QTextCharFormat& f = ch;
    // A toggle word with no parameter turns on, and any non-zero parameter also turns on: \b and
    // \b1 set bold, \b0 clears it.
    const bool on = !hasParam || p != 0;
    switch (w) {
    case RtfWord::FontSize:
        // \fs counts half-points and is capped at 3276 before halving: \fs24 gives 12 pt, \fs99999
        // gives 1638 pt; zero or negative sizes leave the size alone.
        if (p > 0)
            f.setFontPointSize(qMin(p, 3276) / 2.0);
        return true;
    case RtfWord::Bold:
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        return true;
    case RtfWord::Italic:
        f.setFontItalic(on);
        return true;
    case RtfWord::Underline:
        f.setFontUnderline(on);
        return true;
    case RtfWord::UnderlineNone:
        f.setFontUnderline(false);
        return true;
    case RtfWord::Strike:
        f.setFontStrikeOut(on);
        return true;
    case RtfWord::DoubleByte:
    case RtfWord::SingleByte:
        // Later associated words (\af, \ab, \ai) apply only while double-byte is set.
        doubleByte = w == RtfWord::DoubleByte;
        return true;
    case RtfWord::AssociatedFont:
        if (doubleByte)
            doubleByteFont = p;
        return true;
    case RtfWord::AssociatedBold:
        // LibreOffice marks bold and italic CJK text this way.
        if (doubleByte)
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        return true;
    case RtfWord::AssociatedItalic:
        if (doubleByte)
            f.setFontItalic(on);
        return true;
    case RtfWord::Up:
    case RtfWord::Down: {
        // A raised or lowered run, as LibreOffice writes super- and subscript.
        const int shift = hasParam ? p : 6; // half-points, 6 when not given
        f.setVerticalAlignment(shift == 0         ? QTextCharFormat::AlignNormal
                               : w == RtfWord::Up ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        return true;
    }
    case RtfWord::Super:
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        return true;
    case RtfWord::Sub:
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return true;
    case RtfWord::NoSuperSub:
        f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        return true;
    case RtfWord::Foreground: {
        const QColor c = colours.value(p);
        if (c.isValid())
            f.setForeground(c);
        else
            f.clearForeground();
        return true;
    }
    case RtfWord::Background: {
        const QColor c = colours.value(p);
        // Index 0 never sets a background, even when the table holds a valid colour there, so
        // \highlight0 and \cb0 always clear it.
        if (c.isValid() && p > 0)
            f.setBackground(c);
        else
            f.clearBackground();
        return true;
    }
    default:
        return false;
    }
}

bool RtfState::paragraphWord(RtfWord w, int p) {
    QTextBlockFormat& b = para;
    switch (w) {
    // \pard resets only paragraph state; the character format and `nextTab` survive it.
    case RtfWord::Pard:
        b = QTextBlockFormat();
        lineSpacing = 0;
        lineMultiple = false;
        tabs.clear();
        inTable = false;
        list = -1;
        listLevel = 0;
        return true;
    case RtfWord::AlignLeft:
        b.setAlignment(Qt::AlignLeft);
        return true;
    case RtfWord::AlignCenter:
        b.setAlignment(Qt::AlignHCenter);
        return true;
    case RtfWord::AlignRight:
        b.setAlignment(Qt::AlignRight);
        return true;
    case RtfWord::Justify:
        b.setAlignment(Qt::AlignJustify);
        return true;
    case RtfWord::Li:
    case RtfWord::Lin:
        // Parameters are twips; dividing by kTwipsPerPixel gives the editor's pixels.
        b.setLeftMargin(p / kTwipsPerPixel);
        return true;
    case RtfWord::Ri:
    case RtfWord::Rin:
        b.setRightMargin(p / kTwipsPerPixel);
        return true;
    case RtfWord::Fi:
        b.setTextIndent(p / kTwipsPerPixel);
        return true;
    case RtfWord::SpaceBefore:
        b.setTopMargin(p / kTwipsPerPixel);
        return true;
    case RtfWord::SpaceAfter:
        b.setBottomMargin(p / kTwipsPerPixel);
        return true;
    case RtfWord::LineSpacing:
        // Stored raw; its sign and \slmult decide in blockFormat what kind of height it becomes.
        lineSpacing = p;
        return true;
    case RtfWord::LineMultiple:
        lineMultiple = p != 0;
        return true;
    case RtfWord::TabRight:
        // A tab type word applies to the next \tx only; TabPosition resets the type to left once
        // it is used.
        nextTab = QTextOption::RightTab;
        return true;
    case RtfWord::TabCenter:
        nextTab = QTextOption::CenterTab;
        return true;
    case RtfWord::TabDecimal:
        nextTab = QTextOption::DelimiterTab;
        return true;
    case RtfWord::TabPosition:
        tabs.append(QTextOption::Tab(qreal(p) / kTwipsPerPixel, nextTab));
        nextTab = QTextOption::LeftTab;
        return true;
    case RtfWord::ListOverride:
        list = p;
        return true;
    case RtfWord::ListLevelNumber:
        // Clamped so a list level always indexes one of the ListStyle levels, whatever \ilvl says.
        listLevel = qBound(0, p, ListStyle::kLevels - 1);
        return true;
    case RtfWord::PageBreakBefore:
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return true;
    default:
        return false;
    }
}

QTextBlockFormat RtfState::blockFormat() const {
    QTextBlockFormat block = para;
    // \sl0 or no \sl leaves the line height as the paragraph had it.
    if (lineSpacing != 0) {
        // With \slmult1 a positive value is a fraction of single spacing, 240 twips:
        // \sl360\slmult1 gives 150 percent; a negative value is an exact height, a positive one
        // without the multiple is a minimum height.
        if (lineMultiple && lineSpacing > 0)
            block.setLineHeight(qRound(lineSpacing * 100.0 / 240),
                                QTextBlockFormat::ProportionalHeight);
        else if (lineSpacing < 0)
            block.setLineHeight(-(lineSpacing / kTwipsPerPixel), QTextBlockFormat::FixedHeight);
        else
            block.setLineHeight(lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    }
    // Tab stops are only set when some were given, so an empty list does not overwrite tabs
    // already in `para`.
    if (!tabs.isEmpty())
        block.setTabPositions(tabs);
    return block;
}

} // namespace platform::richtext
