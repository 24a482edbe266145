#include "platform/richtext/load_result.h"

#include "platform/richtext/rv_style.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

LoadResult replaceContent(QTextDocument& doc, const std::function<LoadResult()>& read) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    RVStyle::attach(&doc, RVStyle::designed());
    // One change for the layout: told of every paragraph on its own, an
    // editor showing `doc` would lay it out again after each.
    QTextCursor whole(&doc);
    whole.beginEditBlock();
    const LoadResult result = guardedRead(read);
    whole.endEditBlock();
    if (!result.ok())
        doc.clear();
    doc.setUndoRedoEnabled(undo);
    return result;
}

} // namespace platform::richtext
