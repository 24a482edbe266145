/*
 * Keeps a list's indents, marker size and outline level as user properties on its QTextListFormat,
 * and maps the dialog's ListKind values to Qt list styles. make builds a format whose Qt indent is
 * 0 and whose pixel indents are held in those properties. apply then copies the left indent onto
 * each item block's left margin and the marker size onto each block's character format. The
 * getters fall back to the class defaults when a property is absent, and the indent buttons shift
 * both indents by a fixed step.
 */
#include "platform/richtext/list_style.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <utility>

namespace platform::richtext {

namespace {

// Property keys just past UserProperty. These integer keys travel with the format wherever its
// properties are stored, so renumbering them changes what stored list formats mean.
enum : int {
    LeftIndentProperty = QTextFormat::UserProperty + 1,
    MarkerIndentProperty,
    MarkerSizeProperty,
    LevelProperty,
};

// One entry per ListKind except None. kind() returns None for any style missing here, such as
// ListStyleUndefined.
constexpr std::pair<ListKind, QTextListFormat::Style> kKindStyles[] = {
    {ListKind::Disc, QTextListFormat::ListDisc},
    {ListKind::Circle, QTextListFormat::ListCircle},
    {ListKind::Square, QTextListFormat::ListSquare},
    {ListKind::Decimal, QTextListFormat::ListDecimal},
    {ListKind::LowerAlpha, QTextListFormat::ListLowerAlpha},
    {ListKind::UpperAlpha, QTextListFormat::ListUpperAlpha},
    {ListKind::LowerRoman, QTextListFormat::ListLowerRoman},
    {ListKind::UpperRoman, QTextListFormat::ListUpperRoman},
};

// kStep is the pixel step of the indent buttons. increaseIndent stops once the marker indent is
// past kMarkerLimit.
constexpr int kStep = 25;
constexpr int kMarkerLimit = 500;

} // namespace

QTextListFormat ListStyle::make(QTextListFormat::Style style, int leftIndent, int markerIndent) {
    QTextListFormat f;
    f.setStyle(style);
    f.setIndent(0);
    setIndents(f, leftIndent, markerIndent);
    return f;
}

QTextListFormat ListStyle::make(ListKind kind, int level) {
    // Out-of-range levels are clamped, so -1 builds level 0 and 20 builds level 8.
    level = qBound(0, level, kLevels - 1);
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    for (const auto& [k, s] : kKindStyles)
        if (k == kind)
            style = s;
    // Each level sits one kLeftIndent further in: level 2 gives a text indent of 72 and a marker
    // indent of 48.
    QTextListFormat f = make(style, kLeftIndent * (level + 1), kLeftIndent * level);
    // Only lower-alpha gets a closing parenthesis, giving a) b) c). Every other kind, bullets
    // included, gets a dot suffix.
    f.setNumberSuffix(kind == ListKind::LowerAlpha ? QStringLiteral(")") : QStringLiteral("."));
    setLevel(f, level);
    return f;
}

ListKind ListStyle::kind(const QTextListFormat& f) {
    for (const auto& [k, s] : kKindStyles)
        if (s == f.style())
            return k;
    return ListKind::None;
}

int ListStyle::level(const QTextListFormat& f) {
    // A missing property reads as 0, so a format with no stored level is level 0.
    return qBound(0, f.intProperty(LevelProperty), kLevels - 1);
}

void ListStyle::setLevel(QTextListFormat& f, int level) {
    f.setProperty(LevelProperty, qBound(0, level, kLevels - 1));
}

QChar ListStyle::bullet(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return QChar(0x25e6);
    case QTextListFormat::ListSquare:
        return QChar(0x25aa);
    default:
        return QChar(0x2022);
    }
}

int ListStyle::leftIndent(const QTextListFormat& f) {
    // hasProperty tells an absent indent, which takes the default, apart from a stored 0.
    return f.hasProperty(LeftIndentProperty) ? f.intProperty(LeftIndentProperty) : kLeftIndent;
}

int ListStyle::markerIndent(const QTextListFormat& f) {
    return f.hasProperty(MarkerIndentProperty) ? f.intProperty(MarkerIndentProperty)
                                               : kMarkerIndent;
}

void ListStyle::setIndents(QTextListFormat& f, int leftIndent, int markerIndent) {
    f.setProperty(LeftIndentProperty, qMax(0, leftIndent));
    f.setProperty(MarkerIndentProperty, qMax(0, markerIndent));
}

qreal ListStyle::markerSize(const QTextListFormat& f) {
    // doubleProperty gives 0 when the property is unset, which callers read as the item's own
    // size.
    return f.doubleProperty(MarkerSizeProperty);
}

void ListStyle::setMarkerSize(QTextListFormat& f, qreal points) {
    f.setProperty(MarkerSizeProperty, points);
}

bool ListStyle::numbered(QTextListFormat::Style style) {
    // ListStyleUndefined counts as unnumbered along with the three bullet styles. Every other
    // style counts as numbered.
    return style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
           style != QTextListFormat::ListSquare && style != QTextListFormat::ListStyleUndefined;
}

void ListStyle::apply(QTextList* list, const QTextListFormat& f) {
    list->setFormat(f);
    const qreal size = markerSize(f);
    for (int i = 0; i < list->count(); ++i) {
        const QTextBlock block = list->item(i);
        QTextCursor c(block);
        QTextBlockFormat bf = block.blockFormat();
        // The left indent becomes the block's margin and the first-line indent is reset. Because
        // make leaves the list's own Qt indent at 0, it adds nothing on top.
        bf.setLeftMargin(leftIndent(f));
        bf.setTextIndent(0);
        c.setBlockFormat(bf);
        if (size > 0) {
            // Qt draws the marker in the block's own character format.
            QTextCharFormat cf = block.charFormat();
            cf.setFontPointSize(size);
            c.setBlockCharFormat(cf);
        }
    }
}

void ListStyle::increaseIndent(QTextListFormat& f) {
    const int marker = markerIndent(f);
    // Past 500 the button does nothing, so a marker indent of 500 becomes 525 and further presses
    // are ignored.
    if (marker > kMarkerLimit)
        return;
    setIndents(f, leftIndent(f) + kStep, marker + kStep);
}

void ListStyle::decreaseIndent(QTextListFormat& f) {
    const int marker = markerIndent(f);
    // Below one step, the marker goes to 0 and the left indent drops by the same amount, which
    // keeps their gap: marker 10 with left 34 becomes 0 and 24. setIndents stops both at 0.
    if (marker >= kStep)
        setIndents(f, leftIndent(f) - kStep, marker - kStep);
    else
        setIndents(f, leftIndent(f) - marker, 0);
}

} // namespace platform::richtext
