/*
 * Steps a paragraph's first-line indent, line spacing or space after by a fixed amount within
 * fixed limits, and applies such a step to every paragraph a selection touches. convert works only
 * on a copy of the format, so it can be used to preview or compare. apply walks the blocks from
 * the one holding the selection's start to the one holding its end, inside one edit block, records
 * each changed format in a copy of the document's style sheet (RVStyle), and attaches that sheet
 * back once the edit is closed.
 */
#include "platform/richtext/paragraph_conversion.h"

#include "platform/richtext/format_stream.h"
#include "platform/richtext/rv_style.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

int ParagraphConversion::lineSpacing(const QTextBlockFormat& f) {
    // Any height type other than proportional counts as single spacing, so the first step turns a
    // fixed or minimum height into a percentage: a format with no line height gives 100, and an
    // increase makes it 125.
    return f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(f.lineHeight())
                                                                      : 100;
}

QTextBlockFormat ParagraphConversion::convert(const QTextBlockFormat& format, int code) {
    QTextBlockFormat f = format;
    // The values are rounded before stepping, so an indent of 12.6 becomes 13 and then 40 after
    // one increase.
    const int indent = qRound(f.textIndent());
    const int spacing = lineSpacing(f);
    const int after = qRound(f.bottomMargin());
    switch (code) {
    case FirstIndentIncrease:
        // Indent moves by 27 within 0..500, so 490 goes to 500, not 517; spacing moves by 25
        // within 100..500, space after by 5 within 0..50.
        f.setTextIndent(qMin(indent + 27, 500));
        break;
    case FirstIndentDecrease:
        f.setTextIndent(qMax(indent - 27, 0));
        break;
    case LineSpacingIncrease:
        f.setLineHeight(qMin(spacing + 25, 500), QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingDecrease:
        f.setLineHeight(qMax(spacing - 25, 100), QTextBlockFormat::ProportionalHeight);
        break;
    case SpaceAfterIncrease:
        f.setBottomMargin(qMin(after + 5, 50));
        break;
    case SpaceAfterDecrease:
        f.setBottomMargin(qMax(after - 5, 0));
        break;
    default:
        break;
    }
    return f;
}

void ParagraphConversion::apply(const QTextCursor& cursor, int code) {
    QTextDocument* doc = cursor.document();
    RVStyle sheet = RVStyle::of(doc);
    QTextCursor edit(cursor);
    edit.beginEditBlock();
    // The end block is found before the loop so the walk stops there; with no selection, start and
    // end fall in one block and only that block changes.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = convert(b.blockFormat(), code);
        // A paragraph already at the limit leaves no empty undo step.
        if (!FormatStream::same(f, b.blockFormat())) {
            // The sheet is a copy and is attached only after the edit block closes.
            sheet.paraStyleFor(f);
            QTextCursor(b).setBlockFormat(f);
        }
        if (b == last)
            break;
    }
    edit.endEditBlock();
    RVStyle::attach(doc, sheet);
}

} // namespace platform::richtext
