#include "platform/richtext/rich_print.h"

#include "platform/richtext/pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace platform::richtext {

int RichPrint::print(const QTextDocument& doc, QPrinter& printer) {
    printer.setDocName(QStringLiteral("打印设置"));
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFromTo(0, 0);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                           QPageLayout::Millimeter);
    // Lay out a copy at the page's size so the editor keeps its own layout.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    Pictures::copyUsed(*copy, doc, copy.get());
    copy->setDocumentMargin(0);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setPageSize(page.size());
    const int pages = copy->pageCount();
    if (pages > 0) {
        QPainter painter;
        if (!painter.begin(&printer))
            return 0;
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                printer.newPage();
            painter.save();
            painter.translate(0, -i * page.height());
            const QRectF clip(0, i * page.height(), page.width(), page.height());
            copy->drawContents(&painter, clip);
            painter.restore();
        }
    }
    return qMax(0, pages);
}

} // namespace platform::richtext
