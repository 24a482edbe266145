#pragma once

#include <QSizeF>
#include <QTextDocument>

namespace platform::richtext {

// Keeps the layout of a document shown in an editor from running while it
// lives. A change that ends an edit block, and every move of the caret, lay
// out the changed text at once, all of it; a document whose page size comes
// back is laid out from the top, the part on screen first and the rest
// while the window takes events. So a large body or file is shown without
// holding the window.
class LayoutPause {
public:
    explicit LayoutPause(QTextDocument& doc) : m_doc(doc), m_page(doc.pageSize()) {
        // A null page size is the one the layout does nothing for.
        m_doc.setPageSize(QSizeF(0, 0));
    }
    ~LayoutPause() { m_doc.setPageSize(m_page); }
    LayoutPause(const LayoutPause&) = delete;
    LayoutPause& operator=(const LayoutPause&) = delete;

private:
    QTextDocument& m_doc;
    const QSizeF m_page;
};

} // namespace platform::richtext
