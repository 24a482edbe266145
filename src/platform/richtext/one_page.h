#pragma once

#include <QPaintDevice>
#include <QRectF>

#include <memory>

class QPainter;

namespace platform::richtext {

// One page of a longer drawing, drawn through to the printer's painter. The
// toolkit draws every line of a paragraph that reaches into the page, and
// the marker of a list item whose paragraph began on the page before, all
// clipped away but still text in the file, where a search or a copy finds
// them: text passes only where its baseline lies on the page. A picture
// whose top lies on the next page, touching this one's edge within the
// layout's rounding, would leave a strip of its top edge here: a picture
// passes only where some of it lies on the page beyond that rounding. All
// else passes as it is drawn.
class OnePage : public QPaintDevice {
public:
    // `page`: the page's printable part in the printer's device pixels, as
    // the page is drawn.
    OnePage(QPainter& printer, const QRectF& page);
    ~OnePage() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QPainter& m_printer;
    std::unique_ptr<Engine> m_engine;
};

} // namespace platform::richtext
