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

bool sameKindAndLevel(const QTextList* list, const QTextListFormat& f) {
    return list && ListStyle::kind(list->format()) == ListStyle::kind(f) &&
           ListStyle::level(list->format()) == ListStyle::level(f);
}

// The list of the nearest paragraph before (or after) `b` that is no item of
// a deeper level than `level`: the numbering of a level goes on across the
// deeper items between.
QTextList* neighbour(QTextBlock b, bool after, int level) {
    for (b = after ? b.next() : b.previous(); b.isValid(); b = after ? b.next() : b.previous()) {
        QTextList* list = b.textList();
        if (!list || ListStyle::level(list->format()) <= level)
            return list;
    }
    return nullptr;
}

// The selected paragraphs become items of a list formatted `f`, each taken
// out of the list it was in, which keeps its other items. They join their
// own list, or the nearest one before or after them, when it is of that kind
// and level.
void place(QTextCursor& c, const QTextListFormat& f) {
    const QTextDocument* doc = c.document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    const int level = ListStyle::level(f);
    QTextList* target = nullptr;
    for (QTextList* near :
         {first.textList(), neighbour(first, false, level), neighbour(last, true, level)})
        if (!target && sameKindAndLevel(near, f))
            target = near;
    forEachParagraph(c, [&](const QTextBlock& b) {
        if (target)
            target->add(b);
        else
            target = QTextCursor(b).createList(f);
    });
    ListStyle::apply(target, target->format());
}

} // namespace

void ListEditing::apply(QTextCursor& c, ListKind kind, int level) {
    c.beginEditBlock();
    if (kind == ListKind::None)
        leave(c);
    else
        place(c, ListStyle::make(kind, level));
    c.endEditBlock();
}

void ListEditing::toggleNumbering(QTextCursor& c) {
    bool allNumbered = true;
    forEachParagraph(c, [&](const QTextBlock& b) {
        const QTextList* list = b.textList();
        allNumbered = allNumbered && list && ListStyle::numbered(list->format().style());
    });
    c.beginEditBlock();
    if (allNumbered) {
        leave(c);
    } else if (const QTextList* first = firstList(c)) {
        // Bullets turn into numbers where they stand, indents and marker
        // size kept.
        QTextListFormat f = first->format();
        f.setStyle(QTextListFormat::ListDecimal);
        f.setNumberPrefix(QString());
        f.setNumberSuffix(QStringLiteral("."));
        place(c, f);
    } else {
        place(c, ListStyle::make(ListKind::Decimal, 0));
    }
    c.endEditBlock();
}

QTextList* ListEditing::firstList(const QTextCursor& c) {
    QTextList* first = nullptr;
    forEachParagraph(c, [&first](const QTextBlock& b) {
        if (!first)
            first = b.textList();
    });
    return first;
}

} // namespace platform::richtext
