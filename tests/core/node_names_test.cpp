/*
 * Checks core::cleanNodeName and core::trimBlanks on typed names. Blanks and control characters
 * are trimmed from both ends first. The result is then cut to at most 128 bytes without splitting
 * a character. Each NameCase runs once through the CleanNodeName suite.
 */
#include "core/node_names.h"

#include <gtest/gtest.h>

using core::cleanNodeName;
using core::trimBlanks;

namespace {

// One row of the table: name labels the case, typed is the input and stored the expected result.
// For example, 70 two-byte characters (140 bytes) become 64 of them (128 bytes).
struct NameCase {
    const char* name;
    QString typed;
    QString stored;
};

// Lets gtest print only the case name, not the strings, when a parameter appears in a failure.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CleanNodeName : public ::testing::TestWithParam<NameCase> {};

// Worked case: a one-byte 'a' plus 63 two-byte characters reaches 127 bytes, and a 64th would end
// at byte 129, so it goes. Likewise, 126 letters plus a four-byte character would need 130 bytes.
TEST_P(CleanNodeName, TrimsAndCutsToOneHundredTwentyEightBytes) {
    EXPECT_EQ(cleanNodeName(GetParam().typed), GetParam().stored);
}

// 𠀀 (U+20000) takes four bytes in the code page, the others two or one.
INSTANTIATE_TEST_SUITE_P(
    Names, CleanNodeName,
    ::testing::Values(NameCase{"blanks and control characters at both ends go",
                               QStringLiteral(" \t\x01伙食 费\r\n "), QStringLiteral("伙食 费")},
                      NameCase{"only blanks leave nothing", QStringLiteral(" \t\n "), QString()},
                      NameCase{"seventy Chinese characters keep sixty-four",
                               QStringLiteral("岚").repeated(70),
                               QStringLiteral("岚").repeated(64)},
                      NameCase{"a character that would straddle byte 128 is dropped whole",
                               QStringLiteral("a") + QStringLiteral("岚").repeated(70),
                               QStringLiteral("a") + QStringLiteral("岚").repeated(63)},
                      NameCase{"plain letters keep 128", QStringLiteral("x").repeated(200),
                               QStringLiteral("x").repeated(128)},
                      NameCase{"exactly 128 bytes stay whole", QStringLiteral("舟").repeated(64),
                               QStringLiteral("舟").repeated(64)},
                      NameCase{"a four-byte character is never split",
                               QStringLiteral("x").repeated(126) + QString::fromUcs4(U"\U00020000"),
                               QStringLiteral("x").repeated(126)},
                      NameCase{"the blanks are trimmed before the cut",
                               QStringLiteral("      ") + QStringLiteral("岚").repeated(64),
                               QStringLiteral("岚").repeated(64)},
                      NameCase{"quotes are kept as typed", QStringLiteral(" ' or '1'='1 "),
                               QStringLiteral("' or '1'='1")}));

// The ideographic space U+3000 counts as a blank at the ends, while the space and the tab between
// characters stay.
TEST(TrimBlanks, KeepsBlanksInside) {
    EXPECT_EQ(trimBlanks(QStringLiteral("\u3000 新 的\t标题 \n")), QStringLiteral("新 的\t标题"));
}

} // namespace
