#pragma once

#include <QTextListFormat>

class QTextList;

namespace platform::richtext {

// The lists the bullets-and-numbering dialog offers.
enum class ListKind {
    None,
    Disc,       // ●
    Circle,     // ○
    Square,     // ■
    Decimal,    // 1. 2. 3.
    LowerAlpha, // a) b) c)
    UpperAlpha, // A. B. C.
    LowerRoman, // i. ii. iii.
    UpperRoman, // I. II. III.
};

// A list's level-0 indents as the editor keeps them: the text's left indent
// and the marker's indent from the margin, both in pixels, plus the marker's
// font size. Qt's own list indent stays 0; every item block carries the left
// indent as its left margin. A list is one level of an outline (0 to 8, as in
// RTF), each level one indent further in.
class ListStyle {
public:
    static constexpr int kLeftIndent = 24;
    static constexpr int kMarkerIndent = 0;
    static constexpr int kLevels = 9;

    static QTextListFormat make(QTextListFormat::Style style, int leftIndent = kLeftIndent,
                                int markerIndent = kMarkerIndent);
    // A list of `kind` on `level`, indented as that level is.
    static QTextListFormat make(ListKind kind, int level);
    static ListKind kind(const QTextListFormat& f);
    static int level(const QTextListFormat& f);
    static void setLevel(QTextListFormat& f, int level);
    // The marker of a bullet style, as other programs write it.
    static QChar bullet(QTextListFormat::Style style);
    static int leftIndent(const QTextListFormat& f);
    static int markerIndent(const QTextListFormat& f);
    static void setIndents(QTextListFormat& f, int leftIndent, int markerIndent);
    // 0 when the marker takes the item's own size.
    static qreal markerSize(const QTextListFormat& f);
    static void setMarkerSize(QTextListFormat& f, qreal points);
    static bool numbered(QTextListFormat::Style style);

    // Puts a changed list format on the list and its indents and marker size
    // on every item.
    static void apply(QTextList* list, const QTextListFormat& f);

    // The increase/decrease-indent buttons on a list item: both indents move
    // by 25 while the marker stays within 0..500.
    static void increaseIndent(QTextListFormat& f);
    static void decreaseIndent(QTextListFormat& f);
};

} // namespace platform::richtext
