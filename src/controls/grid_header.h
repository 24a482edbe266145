#pragma once

#include <QHeaderView>

namespace controls {

class DBGridTen;

// The title row (horizontal) or indicator column (vertical) of a DBGridTen:
// drawn on the grid's fixed colour with the grid's edge style. A title press
// whose keys differ from the grid's NativeClick is held back from the base
// header and becomes a column click when released over the same title.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, DBGridTen* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool onSectionEdge(const QPoint& pos) const;
    void drawEdge(QPainter* painter, const QRect& area) const;
    void disarm() { m_armedColumn = -1; }

    DBGridTen* m_grid;
    int m_armedColumn = -1;
    Qt::MouseButton m_button = Qt::NoButton;
    Qt::KeyboardModifiers m_keys;
};

} // namespace controls
