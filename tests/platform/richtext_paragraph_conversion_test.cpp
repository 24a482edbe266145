/*
 * Steps paragraph and list formats repeatedly through the conversion and indent functions and
 * checks where each value ends, above all at its bounds. Each case gives a start value, a
 * conversion code or button, and a number of presses; each press's result feeds the next, so a
 * case that presses past a bound shows the value held there.
 */
#include "platform/richtext/list_style.h"
#include "platform/richtext/paragraph_conversion.h"

#include <gtest/gtest.h>

using namespace platform::richtext;

namespace {

enum class Field { FirstIndent, LineSpacing, SpaceAfter };

struct ConversionCase {
    const char* name;
    int code;
    Field field;
    int start;
    int presses;
    int expected;
};

// Only the chosen property is set; a line-spacing start of 100 sets no line height, so that case
// starts from a plain format.
QTextBlockFormat withValue(Field field, int value) {
    QTextBlockFormat f;
    if (field == Field::FirstIndent)
        f.setTextIndent(value);
    else if (field == Field::SpaceAfter)
        f.setBottomMargin(value);
    else if (value != 100)
        f.setLineHeight(value, QTextBlockFormat::ProportionalHeight);
    return f;
}

// Margins are qreal, so they are rounded before comparing with the case's int.
int valueOf(Field field, const QTextBlockFormat& f) {
    if (field == Field::FirstIndent)
        return qRound(f.textIndent());
    if (field == Field::SpaceAfter)
        return qRound(f.bottomMargin());
    return ParagraphConversion::lineSpacing(f);
}

class RichTextParagraphConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RichTextParagraphConversion, StopsAtItsLimits) {
    const ConversionCase& c = GetParam();
    QTextBlockFormat f = withValue(c.field, c.start);
    for (int i = 0; i < c.presses; ++i)
        f = ParagraphConversion::convert(f, c.code);
    EXPECT_EQ(valueOf(c.field, f), c.expected);
}

// Worked from the cases: codes 11 and 12 move line spacing by 25 within 100 to 500, 13 and 14 move
// space after within 0 to 50 (0 up gives 5, 3 down gives 0), 9 and 10 move the first-line indent
// by 27 within 0 to 500 (30 down gives 3), and code 15 leaves the format as it was.
INSTANTIATE_TEST_SUITE_P(
    Limits, RichTextParagraphConversion,
    ::testing::Values(ConversionCase{"lineSpacingTwentyUp", 11, Field::LineSpacing, 100, 20, 500},
                      ConversionCase{"lineSpacingPastTop", 11, Field::LineSpacing, 490, 1, 500},
                      ConversionCase{"lineSpacingOneUp", 11, Field::LineSpacing, 100, 1, 125},
                      ConversionCase{"lineSpacingDown", 12, Field::LineSpacing, 150, 1, 125},
                      ConversionCase{"lineSpacingFloor", 12, Field::LineSpacing, 110, 3, 100},
                      ConversionCase{"spaceAfterFromThree", 14, Field::SpaceAfter, 3, 1, 0},
                      ConversionCase{"spaceAfterUp", 13, Field::SpaceAfter, 0, 1, 5},
                      ConversionCase{"spaceAfterTop", 13, Field::SpaceAfter, 48, 2, 50},
                      ConversionCase{"firstIndentUp", 9, Field::FirstIndent, 0, 1, 27},
                      ConversionCase{"firstIndentTop", 9, Field::FirstIndent, 480, 1, 500},
                      ConversionCase{"firstIndentDown", 10, Field::FirstIndent, 30, 1, 3},
                      ConversionCase{"firstIndentFloor", 10, Field::FirstIndent, 20, 1, 0},
                      ConversionCase{"otherCodeNothing", 15, Field::FirstIndent, 40, 1, 40}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListIndentCase {
    const char* name;
    bool increase;
    int left, marker, presses;
    int expectedLeft, expectedMarker;
};

class RichTextListIndent : public ::testing::TestWithParam<ListIndentCase> {};

TEST_P(RichTextListIndent, MarkerStaysWithinZeroToJustPastFiveHundred) {
    const ListIndentCase& c = GetParam();
    QTextListFormat f = ListStyle::make(QTextListFormat::ListDisc, c.left, c.marker);
    for (int i = 0; i < c.presses; ++i) {
        if (c.increase)
            ListStyle::increaseIndent(f);
        else
            ListStyle::decreaseIndent(f);
    }
    EXPECT_EQ(ListStyle::leftIndent(f), c.expectedLeft);
    EXPECT_EQ(ListStyle::markerIndent(f), c.expectedMarker);
}

// Each press moves both indents by 25, keeping left 24 past the marker; 30 presses from marker 0
// stop after 21, at marker 525, and from marker 10 one press down stops at 0 with left falling by
// the same 10.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RichTextListIndent,
    ::testing::Values(ListIndentCase{"oneUp", true, 24, 0, 1, 49, 25},
                      // The marker may pass 500 once; then the button does nothing.
                      ListIndentCase{"upToTheLimit", true, 24, 0, 30, 549, 525},
                      ListIndentCase{"atFiveHundredStillMoves", true, 524, 500, 1, 549, 525},
                      ListIndentCase{"oneDown", false, 74, 50, 1, 49, 25},
                      ListIndentCase{"downBelowStep", false, 34, 10, 1, 24, 0},
                      ListIndentCase{"neverBelowZero", false, 24, 0, 5, 24, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
