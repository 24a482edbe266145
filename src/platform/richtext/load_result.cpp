#include "platform/richtext/load_result.h"

#include "platform/richtext/rv_style.h"

#include <QTextDocument>

namespace platform::richtext {

LoadResult replaceContent(QTextDocument& doc, const std::function<LoadResult()>& read) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    RVStyle::attach(&doc, RVStyle::designed());
    const LoadResult result = guardedRead(read);
    if (!result.ok())
        doc.clear();
    doc.setUndoRedoEnabled(undo);
    return result;
}

} // namespace platform::richtext
