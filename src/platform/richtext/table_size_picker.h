#pragma once

#include <QWidget>

namespace platform::richtext {

// The insert-table drop-down: a grid of cells, 4 × 4 at first, that grows
// as the mouse reaches its edge; a click picks rows × columns.
class TableSizePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesigned = 4;
    static constexpr int kLargest = 12;

    explicit TableSizePicker(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    int hoverRows() const { return m_rows; }
    int hoverColumns() const { return m_columns; }
    // Back to the designed grid, nothing highlighted.
    void reset();

signals:
    void picked(int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static constexpr int kCell = 18;
    static constexpr int kCaption = 22;
    QPoint cellAt(const QPoint& pos) const;

    int m_gridRows = kDesigned, m_gridColumns = kDesigned;
    int m_rows = 0, m_columns = 0;
};

} // namespace platform::richtext
