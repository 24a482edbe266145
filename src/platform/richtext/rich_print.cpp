#include "platform/richtext/rich_print.h"

#include "platform/print_output.h"
#include "platform/richtext/one_page.h"
#include "platform/richtext/pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

// A page length the layout holds exactly: it counts in 64ths of its unit.
// A page of another height would drift from the page it is printed on by a
// little more with each page; content that fills a page of another width
// would seem wider than it.
qreal layoutLength(qreal length) {
    return std::floor(length * 64) / 64;
}

// Fitting pictures, and widening the page for wide content, each lay the
// document out anew; what one round changes settles in the next.
constexpr int kLayoutRounds = 3;

// The height a page has for a picture at `position`: less what the tables
// around it keep above and below their cells' contents, which go with a row
// onto a page of its own.
qreal roomFor(QTextDocument& doc, int position, qreal pageHeight) {
    QTextCursor at(&doc);
    at.setPosition(position);
    qreal room = pageHeight;
    for (QTextFrame* frame = at.currentFrame(); frame && frame != doc.rootFrame();
         frame = frame->parentFrame()) {
        const QTextFrameFormat format = frame->frameFormat();
        room -=
            format.topMargin() + format.bottomMargin() + 2 * (format.border() + format.padding());
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            const QTextTableFormat tableFormat = table->format();
            const QTextTableCellFormat cell = table->cellAt(position).format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property side) {
                return cell.hasProperty(side) ? cell.doubleProperty(side)
                                              : tableFormat.cellPadding();
            };
            room -= 2 * tableFormat.cellSpacing() + padding(QTextFormat::TableCellTopPadding) +
                    padding(QTextFormat::TableCellBottomPadding);
        }
    }
    return room;
}

// The width that the lines of each block get from the layout. A line
// widens to a picture too wide for it, so an empty paragraph of the block's
// own format, put after it while the document is laid out, tells.
std::vector<qreal> lineWidths(QTextDocument& doc, const std::vector<QTextBlock>& blocks) {
    std::vector<QTextCursor> probes;
    for (const QTextBlock& block : blocks) {
        QTextCursor at(&doc);
        at.setPosition(block.position() + block.length() - 1);
        at.insertBlock(block.blockFormat(), block.charFormat());
        probes.push_back(at);
    }
    doc.documentLayout()->documentSize(); // every line laid out
    std::vector<qreal> widths;
    for (QTextCursor& probe : probes) {
        const QTextLayout* lines = probe.block().layout();
        widths.push_back(lines->lineCount() > 0 ? lines->lineAt(0).width() : 0);
        probe.deletePreviousChar();
    }
    return widths;
}

// A picture larger than its room prints scaled down to fit it, keeping its
// proportions, rather than cut at the page's edge, split over pages or laid
// over its neighbour in a table. Its width is its lines': the page's or its
// table cell's, less the paragraph's indents. Its height leaves room for the
// line below its baseline and for the tables around it. Answers whether any
// picture changed.
bool fitPictures(QTextDocument& doc, qreal pageHeight) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    QTextObjectInterface* pictures = layout->handlerForObject(QTextFormat::ImageObject);
    struct Fitted {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Fitted> found;
    std::vector<QTextBlock> blocks; // of each picture found
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (picture.isValid()) {
                found.push_back({fragment.position(), fragment.length(), picture});
                blocks.push_back(block);
            }
        }
    }
    // Measured from the last block, so that the positions before stay.
    std::reverse(blocks.begin(), blocks.end());
    std::vector<qreal> widths = lineWidths(doc, blocks);
    std::reverse(widths.begin(), widths.end());
    std::vector<Fitted> fitted;
    for (size_t i = 0; i < found.size(); ++i) {
        const Fitted& picture = found[i];
        const QSizeF shown = pictures->intrinsicSize(&doc, picture.position, picture.format);
        if (shown.isEmpty() || widths[i] <= 0)
            continue;
        const qreal below = QFontMetricsF(picture.format.font(), layout->paintDevice()).descent();
        const qreal room = roomFor(doc, picture.position, pageHeight) - below;
        const qreal factor = qMin(widths[i] / shown.width(), room / shown.height());
        if (factor >= 1)
            continue;
        // The layout shows a given size scaled by its resolution: measured
        // on a size of 1000.
        QTextImageFormat probe = picture.format;
        probe.setWidth(1000);
        probe.setHeight(1000);
        const QSizeF scale = pictures->intrinsicSize(&doc, picture.position, probe) / 1000.0;
        QTextImageFormat format = picture.format;
        format.setWidth(qMax(1.0, std::floor(shown.width() * factor / scale.width())));
        format.setHeight(qMax(1.0, std::floor(shown.height() * factor / scale.height())));
        fitted.push_back({picture.position, picture.length, format});
    }
    for (const Fitted& f : fitted) {
        QTextCursor cursor(&doc);
        cursor.setPosition(f.position);
        cursor.setPosition(f.position + f.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(f.format);
    }
    return !fitted.empty();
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
    const QSizeF paper(printed.width() / scaleX, printed.height() / scaleY);
    QSizeF page(layoutLength(paper.width()), layoutLength(paper.height()));
    copy->setPageSize(page);
    for (int round = 0; round < kLayoutRounds && fitPictures(*copy, page.height()); ++round) {
    }
    // Content wider than the page (a table of fixed column widths, a table in
    // a table) would be cut at its edge: the document is laid out on pages as
    // wide as that content and as much taller, and printed scaled down as a
    // whole, each page of the layout on one of paper.
    qreal shrink = 1;
    for (int round = 0; round < kLayoutRounds && copy->size().width() > page.width(); ++round) {
        shrink = paper.width() / copy->size().width();
        page = QSizeF(copy->size().width(), layoutLength(paper.height() / shrink));
        copy->setPageSize(page);
    }
    const int pages = copy->pageCount();
    if (pages > 0) {
        QPainter painter;
        if (!output.begin(painter))
            return failed(output, error);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                device.newPage();
            OnePage onPage(painter, QRectF(0, 0, printed.width(), page.height() * scaleY * shrink));
            QPainter drawing(&onPage);
            drawing.scale(scaleX * shrink, scaleY * shrink);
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
