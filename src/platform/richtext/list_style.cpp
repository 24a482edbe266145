#include "platform/richtext/list_style.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace platform::richtext {

namespace {

enum : int {
    LeftIndentProperty = QTextFormat::UserProperty + 1,
    MarkerIndentProperty,
    MarkerSizeProperty,
};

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

int ListStyle::leftIndent(const QTextListFormat& f) {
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
    return f.doubleProperty(MarkerSizeProperty);
}

void ListStyle::setMarkerSize(QTextListFormat& f, qreal points) {
    f.setProperty(MarkerSizeProperty, points);
}

bool ListStyle::numbered(QTextListFormat::Style style) {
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
    if (marker > kMarkerLimit)
        return;
    setIndents(f, leftIndent(f) + kStep, marker + kStep);
}

void ListStyle::decreaseIndent(QTextListFormat& f) {
    const int marker = markerIndent(f);
    if (marker >= kStep)
        setIndents(f, leftIndent(f) - kStep, marker - kStep);
    else
        setIndents(f, leftIndent(f) - marker, 0);
}

} // namespace platform::richtext
