#include "platform/richtext/one_page.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace platform::richtext {

// Hands every drawing on to the printer's painter in the state it is drawn
// in; a text item and a picture only when they belong to the page. The
// printer's painter draws the underline of a text item passed on as ours
// does: twice in one place, which prints the same.
class OnePage::Engine : public QPaintEngine {
public:
    Engine(QPainter& printer, const QRectF& page)
        : QPaintEngine(AllFeatures), m_printer(printer), m_page(page) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags dirty = s.state();
        QPainter& p = m_printer;
        if (dirty & DirtyPen)
            p.setPen(s.pen());
        if (dirty & DirtyBrush)
            p.setBrush(s.brush());
        if (dirty & DirtyBrushOrigin)
            p.setBrushOrigin(s.brushOrigin());
        if (dirty & DirtyBackground)
            p.setBackground(s.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            p.setBackgroundMode(s.backgroundMode());
        if (dirty & DirtyFont)
            p.setFont(s.font());
        // A clip is given in the transform of its moment.
        if (dirty & DirtyTransform)
            p.setTransform(s.transform());
        if (dirty & DirtyClipPath)
            p.setClipPath(s.clipPath(), s.clipOperation());
        else if (dirty & DirtyClipRegion)
            p.setClipRegion(s.clipRegion(), s.clipOperation());
        if (dirty & DirtyClipEnabled)
            p.setClipping(s.isClipEnabled());
        if (dirty & DirtyHints) {
            p.setRenderHints(p.renderHints(), false);
            p.setRenderHints(s.renderHints(), true);
        }
        if (dirty & DirtyCompositionMode)
            p.setCompositionMode(s.compositionMode());
        if (dirty & DirtyOpacity)
            p.setOpacity(s.opacity());
    }

    void drawTextItem(const QPointF& at, const QTextItem& text) override {
        const qreal baseline = state->transform().map(at).y();
        if (baseline >= m_page.top() && baseline < m_page.bottom())
            m_printer.drawTextItem(at, text);
    }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawRects(const QRectF* rects, int count) override { m_printer.drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { m_printer.drawLines(lines, count); }
    void drawEllipse(const QRectF& r) override { m_printer.drawEllipse(r); }
    void drawPath(const QPainterPath& path) override { m_printer.drawPath(path); }
    void drawPoints(const QPointF* points, int count) override {
        m_printer.drawPoints(points, count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        switch (mode) {
        case PolylineMode:
            m_printer.drawPolyline(points, count);
            break;
        case ConvexMode:
            m_printer.drawConvexPolygon(points, count);
            break;
        default:
            m_printer.drawPolygon(points, count,
                                  mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
            break;
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        if (onThePage(r))
            m_printer.drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        if (onThePage(r))
            m_printer.drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& at) override {
        m_printer.drawTiledPixmap(r, pixmap, at);
    }

private:
    // A picture belongs to the page its top lies on, and to the pages after
    // it reaches into; the page above, whose edge touches its top, only
    // within the layout's rounding, holds none of it.
    bool onThePage(const QRectF& r) const {
        const QRectF shown = state->transform().mapRect(r);
        const qreal rounding = 0.5;
        return shown.top() < m_page.bottom() - rounding && shown.bottom() > m_page.top() + rounding;
    }

    QPainter& m_printer;
    const QRectF m_page;
};

OnePage::OnePage(QPainter& printer, const QRectF& page)
    : m_printer(printer), m_engine(std::make_unique<Engine>(printer, page)) {
    // Each page starts from the printer painter's state as it was.
    m_printer.save();
}

OnePage::~OnePage() {
    m_printer.restore();
}

QPaintEngine* OnePage::paintEngine() const {
    return m_engine.get();
}

int OnePage::metric(PaintDeviceMetric metric) const {
    // Text is laid out and fonts chosen for the printer itself.
    const QPaintDevice& d = *m_printer.device();
    switch (metric) {
    case PdmWidth:
        return d.width();
    case PdmHeight:
        return d.height();
    case PdmWidthMM:
        return d.widthMM();
    case PdmHeightMM:
        return d.heightMM();
    case PdmNumColors:
        return d.colorCount();
    case PdmDepth:
        return d.depth();
    case PdmDpiX:
        return d.logicalDpiX();
    case PdmDpiY:
        return d.logicalDpiY();
    case PdmPhysicalDpiX:
        return d.physicalDpiX();
    case PdmPhysicalDpiY:
        return d.physicalDpiY();
    case PdmDevicePixelRatio:
        return d.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
        return int(d.devicePixelRatioF() * devicePixelRatioFScale());
    }
    return 0;
}

} // namespace platform::richtext
