#include "platform/richtext/list_editing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace platform::richtext {

namespace {

// Runs `act` on every paragraph of the cursor's selection.
template <class Act> void forEachParagraph(const QTextCursor& c, Act act) {
    const QTextDocument* doc = c.document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        act(b);
        if (b == last)
            break;
    }
}

void leave(const QTextCursor& c) {
    forEachParagraph(c, [](const QTextBlock& b) {
        QTextList* list = b.textList();
        if (!list)
            return;
        list->remove(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setLeftMargin(0);
        bf.setIndent(0);
        QTextCursor(b).setBlockFormat(bf);
    });
}

} // namespace

void ListEditing::apply(QTextCursor& c, ListKind kind, int level) {
    c.beginEditBlock();
    if (kind == ListKind::None) {
        leave(c);
        c.endEditBlock();
        return;
    }
    level = qBound(0, level, ListStyle::kLevels - 1);
    const QTextDocument* doc = c.document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    QTextList* target = nullptr;
    for (QTextList* near : {first.textList(), first.previous().textList(), last.next().textList()})
        if (!target && near && ListStyle::kind(near->format()) == kind &&
            ListStyle::level(near->format()) == level)
            target = near;
    forEachParagraph(c, [&](const QTextBlock& b) {
        if (target)
            target->add(b);
        else
            target = QTextCursor(b).createList(ListStyle::make(kind, level));
    });
    ListStyle::apply(target, target->format());
    c.endEditBlock();
}

void ListEditing::toggleNumbering(QTextCursor& c) {
    c.beginEditBlock();
    QTextList* list = c.block().textList();
    if (list && ListStyle::numbered(list->format().style())) {
        // Pressed again: the selected paragraphs leave the list.
        leave(c);
    } else if (list) {
        QTextListFormat f = list->format();
        f.setStyle(QTextListFormat::ListDecimal);
        f.setNumberSuffix(QStringLiteral("."));
        ListStyle::apply(list, f);
    } else {
        list = c.createList(ListStyle::make(ListKind::Decimal, 0));
        ListStyle::apply(list, list->format());
    }
    c.endEditBlock();
}

} // namespace platform::richtext
