#pragma once

#include "platform/widgets/query_table_model.h"

#include <QTableView>

#include <functional>

namespace platform::db {
class Query;
}

namespace controls {

class GridCellDelegate;
class GridHeader;

enum class FlatStyle { fsNone, fsMiddle, fsFlat };
enum class GedmMemo { gedmNo, gedmYes };
enum class GedmGraphic { gedgNo, gedgStretch, gedgAdjust };
enum class ShowScrollBar { sbBoth, sbHorz, sbVert, sbNone };

// A column of the grid: the field it shows (none for a column the grid's
// drawing handler fills, such as a row number), its title, the width the
// user set, and whether it is shown.
struct GridColumn : platform::widgets::QueryColumn {
    int width = 64;
    bool visible = true;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
};

// What a data cell is about to be painted with; the drawing handlers may
// change colours and text, or paint the cell themselves.
struct CellDrawing {
    QPainter* painter = nullptr;
    QRect rect;
    int dataCol = -1;
    int row = -1;
    bool selected = false; // the current row
    bool focused = false;  // the current cell of a focused grid
    bool multiSelected = false;
    bool highlighted = false;
    QColor brush;
    QColor fontColor;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Set by a handler that painted the cell itself.
    bool drawn = false;
};

// The record grid over a query: column widths kept in the registry under
// "software\<RegistryKeyName>", a drawn title row of its own height, memos on
// one line, JPEG pictures in cells, title clicks reported with their button
// and keys, one height for all rows, and wheel turns that move one record.
class DBGridTen : public QTableView {
    Q_OBJECT
public:
    using ChangeDrawingHandler =
        std::function<void(DBGridTen& grid, int dataCol, int dataRow, bool& highlighted)>;
    using DrawColumnCellHandler = std::function<void(DBGridTen& grid, CellDrawing& cell)>;

    explicit DBGridTen(QWidget* parent = nullptr);
    ~DBGridTen() override;

    void setQuery(platform::db::Query* query);
    platform::db::Query* query() const;
    platform::widgets::QueryTableModel* queryModel() const { return m_model; }

    // Without columns given, every field of the query becomes one.
    void setColumns(const QVector<GridColumn>& columns);
    int columnCount() const { return int(m_columns.size()); }
    const GridColumn& column(int index) const { return m_columns.at(index); }
    void setColumnTitle(int index, const QString& title);
    void setColumnVisible(int index, bool visible);
    // The width the column keeps and stores, as if the user had dragged it.
    void resizeColumn(int index, int width);

    int currentColumn() const { return currentIndex().column(); }
    int defaultRowHeight() const;
    void setDefaultRowHeight(int height);
    GedmGraphic drawGraphic() const { return m_drawGraphic; }
    void setDrawGraphic(GedmGraphic mode);
    GedmMemo drawMemo() const { return m_drawMemo; }
    void setDrawMemo(GedmMemo mode);
    FlatStyle flatStyle() const { return m_flatStyle; }
    void setFlatStyle(FlatStyle style);
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width);
    // The keys (Shift, Ctrl, Alt) under which a title click stays a plain
    // title click; under any other combination it raises the column clicks.
    Qt::KeyboardModifiers nativeClick() const { return m_nativeClick; }
    void setNativeClick(Qt::KeyboardModifiers keys);
    QString registryKeyName() const { return m_registryKeyName; }
    void setRegistryKeyName(const QString& name) { m_registryKeyName = name; }
    bool rowSizingAllowed() const { return m_rowSizingAllowed; }
    void setRowSizingAllowed(bool allowed);
    ShowScrollBar scrollBarShow() const { return m_scrollBarShow; }
    void setScrollBarShow(ShowScrollBar show);
    int titleHeight() const { return m_titleHeight; }
    void setTitleHeight(int height);

    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    QColor titleFontColor() const { return m_titleFontColor; }
    void setTitleFontColor(const QColor& colour);
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& colour);
    bool showIndicator() const;
    void setShowIndicator(bool show);

    // Several rows chosen with Ctrl (and Shift) held; without it only the
    // current row is marked.
    bool multiSelect() const { return selectionMode() == ExtendedSelection; }
    // Cells edited in place (a key, F2 or a double click opens the editor).
    bool editable() const { return m_editable; }
    void setEditable(bool on);
    // The cell being typed into, if any, goes to the query and its editor closes.
    void commitEditor();
    void setMultiSelect(bool on);
    QList<int> selectedRows() const;
    bool isRowSelected(int row) const;
    void clearSelectedRows();

    void setChangeDrawingHandler(ChangeDrawingHandler handler) {
        m_changeDrawing = std::move(handler);
    }
    void setDrawColumnCellHandler(DrawColumnCellHandler handler) {
        m_drawColumnCell = std::move(handler);
    }

    void SaveColumnWidths();
    void LoadColumnWidths();

    // Grid coordinates of a point of the widget: row 0 is the title row, data
    // rows count from 1; -1 where there is no cell.
    QPoint MouseToCell(const QPoint& widgetPos) const;

    // The JPEG picture of a BLOB cell, decoded once; null when the bytes are
    // no picture.
    QPixmap cellPicture(int row, int column) const;
    // Where an adjusted picture is drawn: scaled to keep its proportions and
    // centred in the cell.
    static QRect adjustedPictureBox(const QRect& cell, const QSize& picture);

    void ColumnClick(int index, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                     const QPoint& pos);
    void ColumnLeftClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos);
    void ColumnMiddleClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos);
    void ColumnRightClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos);

    // A title click held back from the base header, released over its title:
    // the column click, then the click of its button.
    void titleReleased(int index, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                       const QPoint& pos);

    // Used by the cell delegate.
    void prepareCell(CellDrawing& cell);

signals:
    void columnClicked(int index, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                       const QPoint& pos);
    void columnLeftClicked(int index, Qt::KeyboardModifiers keys, const QPoint& pos);
    void columnMiddleClicked(int index, Qt::KeyboardModifiers keys, const QPoint& pos);
    void columnRightClicked(int index, Qt::KeyboardModifiers keys, const QPoint& pos);
    // A plain title click (the keys equal NativeClick).
    void titleClicked(int index);

protected:
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as from any desktop table.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QString registryKey();
    void takeColumnsFromModel();
    void applyColumns();
    void fitColumns();
    void columnResized(int index, int newSize);
    void rowResized(int newSize);

    platform::widgets::QueryTableModel* m_model = nullptr;
    GridCellDelegate* m_delegate;
    GridHeader* m_titles;
    GridHeader* m_indicator;
    QVector<GridColumn> m_columns;
    bool m_autoColumns = true;
    bool m_editable = false;
    bool m_fitting = false;
    int m_savedRowHeight = 0;
    GedmGraphic m_drawGraphic = GedmGraphic::gedgAdjust;
    GedmMemo m_drawMemo = GedmMemo::gedmYes;
    FlatStyle m_flatStyle = FlatStyle::fsNone;
    int m_gridLineWidth = 1;
    Qt::KeyboardModifiers m_nativeClick;
    QString m_registryKeyName;
    bool m_rowSizingAllowed = false;
    ShowScrollBar m_scrollBarShow = ShowScrollBar::sbBoth;
    int m_titleHeight = 17;
    QFont m_titleFont;
    QColor m_titleFontColor;
    QColor m_fixedColor;
    ChangeDrawingHandler m_changeDrawing;
    DrawColumnCellHandler m_drawColumnCell;
};

} // namespace controls
