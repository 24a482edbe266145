#pragma once

#include "platform/richtext/list_style.h"

class QTextCursor;
class QTextList;

namespace platform::richtext {

// The list commands on the paragraphs of a selection (the caret's paragraph
// when nothing is selected), each one editing step.
class ListEditing {
public:
    // The paragraphs become items of a `kind` list on `level`; ListKind::None
    // takes them out of their lists. The other items of a list they leave
    // stay in it. They join their own list, or the nearest list before or
    // after them past the items of deeper levels, when it is of that kind and
    // level, so its numbering goes on through them.
    static void apply(QTextCursor& cursor, ListKind kind, int level);
    // The one-click numbering, decided from all the selected paragraphs,
    // whichever end of the selection the caret is at: when every one is
    // numbered they leave their lists; otherwise they are all numbered
    // 1. 2. 3., on the level and indents of the first one that is in a list
    // (on the first level when none is).
    static void toggleNumbering(QTextCursor& cursor);
    // The list of the first selected paragraph, top down, that is in one;
    // null when none is. The bullets dialog opens showing it.
    static QTextList* firstList(const QTextCursor& cursor);
};

} // namespace platform::richtext
