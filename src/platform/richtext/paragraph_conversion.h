#pragma once

#include <QTextBlockFormat>

class QTextCursor;

namespace platform::richtext {

// The paragraph conversions of the format bar's own buttons. Indents and
// spaces are in the style sheet's pixels, line spacing in percent.
class ParagraphConversion {
public:
    enum Code {
        FirstIndentIncrease = 9,
        FirstIndentDecrease = 10,
        LineSpacingIncrease = 11,
        LineSpacingDecrease = 12,
        SpaceAfterIncrease = 13,
        SpaceAfterDecrease = 14,
    };

    // `format` after conversion `code`; any other code changes nothing.
    static QTextBlockFormat convert(const QTextBlockFormat& format, int code);
    // The line spacing in percent; single spacing is 100.
    static int lineSpacing(const QTextBlockFormat& format);
    // Converts every paragraph the cursor's selection touches, as one editing
    // step, and records each result in the document's style sheet.
    static void apply(const QTextCursor& cursor, int code);
};

} // namespace platform::richtext
