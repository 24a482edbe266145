#pragma once

#include <QWidget>

namespace platform::richtext {

class RichViewEdit;

// The paragraph ruler over the editor, in centimetres: the caret's
// paragraph's first-line, left and right indents and its tab stops, and the
// column edges of the table under the caret. Dragging a marker changes the
// selected paragraphs (or the table's columns); a click on the lower band
// sets a tab stop, dragging a stop off the ruler removes it.
class RVRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultTabCm = 1.27;

    explicit RVRuler(RichViewEdit* editor, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Ruler positions, in pixels from the text's left edge.
    double pixelsPerCm() const;
    int originX() const;
    // The table column edges shown, from the text's left edge.
    QList<int> columnEdges() const { return m_edges; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, FirstIndent, LeftIndent, RightIndent, Tab, Column };

    int textWidth() const;
    void followCaret();
    void applyIndent(Drag what, int x);
    void moveTab(int x, bool remove);
    void moveColumnEdge(int x);

    RichViewEdit* m_editor;
    Drag m_drag = Drag::None;
    int m_dragIndex = -1;
    QList<int> m_edges;
};

} // namespace platform::richtext
