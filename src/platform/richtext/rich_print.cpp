#include "platform/richtext/rich_print.h"

#include "platform/richtext/pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

#include <memory>

namespace platform::richtext {

namespace {

// The resolution a document is laid out at: its paint device's, or, without
// one, the screen's, as Qt's text layout takes it.
QPointF layoutDpi(const QTextDocument& doc) {
    if (const QPaintDevice* device = doc.documentLayout()->paintDevice())
        return QPointF(device->logicalDpiX(), device->logicalDpiY());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return QPointF(qRound(screen->logicalDotsPerInchX()),
                       qRound(screen->logicalDotsPerInchY()));
    return QPointF(96, 96);
}

} // namespace

int RichPrint::print(const QTextDocument& doc, QPrinter& printer) {
    printer.setDocName(QStringLiteral("打印设置"));
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFromTo(0, 0);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                           QPageLayout::Millimeter);
    // The copy is laid out at the editor's resolution and drawn scaled to the
    // printer's: laid out in printer pixels, every length the document gives
    // in pixels (indents, spacing, table widths, pictures) would shrink.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    Pictures::copyUsed(*copy, doc, copy.get());
    copy->setDocumentMargin(0);
    copy->documentLayout()->setPaintDevice(doc.documentLayout()->paintDevice());
    const QPointF source = layoutDpi(*copy);
    const qreal scaleX = printer.logicalDpiX() / source.x();
    const qreal scaleY = printer.logicalDpiY() / source.y();
    const QRectF printed = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF page(printed.width() / scaleX, printed.height() / scaleY);
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    if (pages > 0) {
        QPainter painter;
        if (!painter.begin(&printer))
            return 0;
        painter.scale(scaleX, scaleY);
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
