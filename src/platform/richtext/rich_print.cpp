#include "platform/richtext/rich_print.h"

#include "platform/print_output.h"
#include "platform/richtext/one_page.h"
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

int failed(const PrintOutput& output, QString* error) {
    if (error)
        *error = output.error();
    return 0;
}

} // namespace

int RichPrint::print(const QTextDocument& doc, QPrinter& printer, QString* error) {
    printer.setDocName(QStringLiteral("打印设置"));
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFromTo(0, 0);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                           QPageLayout::Millimeter);
    PrintOutput output(printer);
    QPagedPaintDevice& device = output.device();
    // The copy is laid out at the editor's resolution and drawn scaled to the
    // printer's: laid out in printer pixels, every length the document gives
    // in pixels (indents, spacing, table widths, pictures) would shrink.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    Pictures::copyUsed(*copy, doc, copy.get());
    copy->setDocumentMargin(0);
    copy->documentLayout()->setPaintDevice(doc.documentLayout()->paintDevice());
    const QPointF source = layoutDpi(*copy);
    const qreal scaleX = device.logicalDpiX() / source.x();
    const qreal scaleY = device.logicalDpiY() / source.y();
    const QRectF printed = output.pageRect();
    const QSizeF page(printed.width() / scaleX, printed.height() / scaleY);
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    if (pages > 0) {
        QPainter painter;
        if (!output.begin(painter))
            return failed(output, error);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                device.newPage();
            OnePage onPage(painter, QRectF(QPointF(), printed.size()));
            QPainter drawing(&onPage);
            drawing.scale(scaleX, scaleY);
            drawing.translate(0, -i * page.height());
            const QRectF clip(0, i * page.height(), page.width(), page.height());
            copy->drawContents(&drawing, clip);
        }
        if (!output.end(painter))
            return failed(output, error);
    }
    return qMax(0, pages);
}

} // namespace platform::richtext
