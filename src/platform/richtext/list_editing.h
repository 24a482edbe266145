#pragma once

#include "platform/richtext/list_style.h"

class QTextCursor;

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
    // The one-click numbering of the paragraphs: in a numbered list they
    // leave it, bullets become numbered 1. 2. 3. on their level, and
    // paragraphs in no list are numbered on the first level.
    static void toggleNumbering(QTextCursor& cursor);
};

} // namespace platform::richtext
