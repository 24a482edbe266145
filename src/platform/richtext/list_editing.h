#pragma once

#include "platform/richtext/list_style.h"

class QTextCursor;

namespace platform::richtext {

// The list commands on the paragraphs of a selection (the caret's paragraph
// when nothing is selected), each one editing step.
class ListEditing {
public:
    // The paragraphs become items of a `kind` list on `level`; ListKind::None
    // takes them out of their lists. They join their own list, or the list
    // just before or after them, when it is of that kind and level, so its
    // numbering goes on through them.
    static void apply(QTextCursor& cursor, ListKind kind, int level);
    // The one-click numbering: the caret's numbered list ends for the
    // paragraphs, a bullet list becomes numbered 1. 2. 3., and paragraphs in
    // no list start one.
    static void toggleNumbering(QTextCursor& cursor);
};

} // namespace platform::richtext
