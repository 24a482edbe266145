#pragma once

#include "records/plan_bars.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

namespace records {

// A plan as its bar shows it: the project's name and its days.
struct GanttBar {
    QString label;
    QDate begin;
    QDate end;
};

// The plan chart: one bar per plan from its begin day to its end day, row i
// holding the record query's row i + 1 from the top down, between a date axis
// above ("yy-MM-dd") and one below ("yyyy-MM-dd"), the projects' names at
// the right. A bar, or one of its ends, is dragged by whole days; a move
// under 3 pixels is no drag. Only the rows in view are painted, so the chart
// may grow as tall as its plans need inside a scroll box.
class PlanGanttChart final : public QWidget, public PlanBars {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 21;
    // The bands of the two axes together.
    static constexpr int kAxesHeight = 50;
    static constexpr int kBarHeight = 6;
    static constexpr int kMargin = 20;
    static constexpr int kDragDistance = 3;

    explicit PlanGanttChart(QWidget* parent = nullptr);
    // A chart in a white scroll box filling `panel`, scrolled up and down only.
    static PlanGanttChart* placeIn(QWidget* panel);

    // Replaces the bars; the chart is then one row per bar high.
    void setBars(QVector<GanttBar> bars);
    void setBar(int index, const GanttBar& bar);
    const QVector<GanttBar>& bars() const { return m_bars; }
    std::optional<Dates> barOf(int recordNumber) const override;

    enum class Axis { Top, Bottom };
    struct AxisLabel {
        QRect rect;
        QString text;
    };
    // The dates an axis shows, left to right: each centred on its day where
    // the chart has room, none running into the next or past the chart.
    QVector<AxisLabel> axisLabels(Axis axis) const;
    // Where bar `index`'s project name is written, at the right of the bars.
    QRect labelRect(int index) const;

    QRect rowRect(int index) const;
    QRect barRect(int index) const;
    // The bar under `pos`; -1 where there is none.
    int barAt(const QPoint& pos) const;
    // What pressing bar `index` with the mouse tells.
    void pressBar(int index) { emit barPressed(index); }

signals:
    // A bar was pressed: its plan is to become the current row.
    void barPressed(int index);
    // The mouse moved over the chart with Shift held.
    void shiftMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What a press on a bar holds: one of its ends, or the whole bar.
    enum class Grip { None, Begin, End, Whole };
    struct Drag {
        int index = -1;
        Grip grip = Grip::None;
        QPoint from;
        GanttBar original;
        bool moving = false;
    };

    void rescale();
    QRect plotRect() const;
    int labelWidth() const;
    // The left edge of a day's column.
    double xOf(const QDate& day) const;
    Grip gripAt(int index, int x) const;
    void dragTo(const QPoint& pos);
    // Days between two labels of an axis showing `format`.
    int axisStep(const QString& format) const;
    void paintAxis(QPainter& painter, Axis axis) const;

    QVector<GanttBar> m_bars;
    QDate m_first;
    int m_days = 0;
    int m_widestLabel = 0;
    Drag m_drag;
};

} // namespace records
