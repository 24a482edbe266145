/*
 * Drives a QTableView over a query model and keeps its own list of columns, whose stored widths
 * stay apart from the widths shown on screen. setQuery builds the model, and applyColumns and
 * fitColumns then hide columns and stretch the last visible one to the viewport's right edge.
 * m_fitting is raised around every resize the grid makes itself, so the header's resize signals
 * reach columnResized and rowResized only for the user's drags. Cell colours come from prepareCell
 * and its two handlers; widths persist in the registry by column index; marks on rows come only
 * through selectionCommand in multi-select mode.
 */
#include "controls/db_grid_ten.h"

#include "controls/grid_cell_delegate.h"
#include "controls/grid_header.h"
#include "platform/db/query.h"
#include "platform/registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace controls {

using platform::Registry;
using platform::widgets::QueryColumn;
using platform::widgets::QueryTableModel;

namespace {

// Pixel width of the row indicator, the vertical header, which stays hidden until setShowIndicator
// shows it.
constexpr int kIndicatorWidth = 11;

} // namespace

DBGridTen::DBGridTen(QWidget* parent)
    : QTableView(parent), m_delegate(new GridCellDelegate(this)),
      m_titles(new GridHeader(Qt::Horizontal, this)),
      m_indicator(new GridHeader(Qt::Vertical, this)), m_titleFont(font()),
      m_titleFontColor(palette().color(QPalette::ButtonText)),
      m_fixedColor(palette().color(QPalette::Button)) {
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    setItemDelegate(m_delegate);
    setEditTriggers(NoEditTriggers);
    // The arrows move between cells; Tab goes on to the next control.
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectRows);
    // Until setMultiSelect switches to extended selection no row is marked; only the current row
    // is drawn highlighted, by prepareCell.
    setSelectionMode(NoSelection);
    setWordWrap(false);
    m_titles->setSectionResizeMode(QHeaderView::Interactive);
    // Zero lets a stored width of 0 show as a zero-wide section instead of being raised to the
    // header's minimum.
    m_titles->setMinimumSectionSize(0);
    m_titles->setFixedHeight(m_titleHeight);
    m_indicator->setSectionResizeMode(QHeaderView::Fixed);
    m_indicator->setFixedWidth(kIndicatorWidth);
    m_indicator->hide();
    setScrollBarShow(m_scrollBarShow);
    // Both headers report every resize, including the grid's own; the two handlers tell the user's
    // drags apart by m_fitting.
    connect(m_titles, &QHeaderView::sectionResized, this,
            [this](int index, int, int newSize) { columnResized(index, newSize); });
    connect(m_indicator, &QHeaderView::sectionResized, this,
            [this](int, int, int newSize) { rowResized(newSize); });
    // A title click is passed on unchanged as titleClicked; the button-specific column clicks come
    // through titleReleased instead.
    connect(m_titles, &QHeaderView::sectionClicked, this, &DBGridTen::titleClicked);
}

DBGridTen::~DBGridTen() = default;

// The old model is deleted only after the view has switched to the new one, so the view never
// holds a freed model; a null query leaves the grid without a model.
void DBGridTen::setQuery(platform::db::Query* query) {
    QueryTableModel* old = m_model;
    m_model = query ? new QueryTableModel(query, this) : nullptr;
    // Decoded pictures belong to the old rows, so they are dropped before anything repaints.
    m_delegate->forgetPictures();
    if (m_model)
        m_model->setEditable(m_editable);
    // Given columns reach the new model before the view sees it; automatic columns are read from
    // the model once it is set.
    if (m_model && !m_autoColumns)
        m_model->setColumns({m_columns.cbegin(), m_columns.cend()});
    setModel(m_model);
    if (m_model) {
        m_model->followCurrentRow(this);
        // After the view's own handling, which gives every column its default size.
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            m_delegate->forgetPictures();
            if (m_autoColumns)
                takeColumnsFromModel();
            applyColumns();
        });
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this] { m_delegate->forgetPictures(); });
        // setModel makes a new selection model, so this connection must come after it; the repaint
        // is needed because prepareCell highlights the whole current row.
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, viewport(),
                qOverload<>(&QWidget::update));
        if (m_autoColumns)
            takeColumnsFromModel();
    }
    delete old;
    // Also runs for a null query, where applyColumns returns at once.
    applyColumns();
}

platform::db::Query* DBGridTen::query() const {
    return m_model ? m_model->query() : nullptr;
}

// Given columns turn automatic columns off for good, so a later query or model reset keeps them
// instead of reading the fields.
void DBGridTen::setColumns(const QVector<GridColumn>& columns) {
    m_autoColumns = false;
    m_columns = columns;
    if (m_model)
        m_model->setColumns({m_columns.cbegin(), m_columns.cend()});
    applyColumns();
}

void DBGridTen::takeColumnsFromModel() {
    const QVector<QueryColumn>& fields = m_model->columns();
    QVector<GridColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        GridColumn column;
        // Copies only the QueryColumn part, leaving width and visible at their defaults.
        static_cast<QueryColumn&>(column) = fields[i];
        column.titleAlignment = fields[i].alignment;
        // A reopened query keeps the widths its columns had.
        if (i < m_columns.size())
            column.width = m_columns[i].width;
        columns.append(column);
    }
    m_columns = columns;
}

// Only the title changes, so no refit follows; an index outside the list is ignored.
void DBGridTen::setColumnTitle(int index, const QString& title) {
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].title = title;
    if (m_model)
        m_model->setColumnTitle(index, title);
}

void DBGridTen::setColumnVisible(int index, bool visible) {
    if (index < 0 || index >= m_columns.size() || m_columns[index].visible == visible)
        return;
    m_columns[index].visible = visible;
    applyColumns();
}

void DBGridTen::resizeColumn(int index, int width) {
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].width = qMax(0, width);
    fitColumns();
}

void DBGridTen::applyColumns() {
    if (!m_model)
        return;
    {
        // Showing a column again gives back its on-screen size, which may be
        // a filled one; the width it keeps is set by the fit below.
        QScopedValueRollback fitting(m_fitting, true);
        // Bounded by both the list and the model, so a list longer than the query's fields never
        // touches a missing section.
        for (int i = 0; i < m_columns.size() && i < m_model->columnCount(); ++i)
            setColumnHidden(i, !m_columns[i].visible);
    }
    fitColumns();
}

// Each visible section is set to its stored width, then the last visible one also takes the
// leftover width. Example: a 300-pixel viewport with visible widths 64, 64 and 100 leaves 72, so
// the last column shows 172 wide while still storing 100. When the widths already fill or exceed
// the viewport nothing is stretched.
void DBGridTen::fitColumns() {
    if (!m_model)
        return;
    // The resizes below fire sectionResized; with m_fitting raised, columnResized ignores them, so
    // a filled width is never stored.
    QScopedValueRollback fitting(m_fitting, true);
    const int count = qMin(int(m_columns.size()), m_model->columnCount());
    int last = -1;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (!m_columns[i].visible)
            continue;
        m_titles->resizeSection(i, m_columns[i].width);
        used += m_columns[i].width;
        last = i;
    }
    // The last column reaches to the right edge on screen; what it keeps and
    // stores stays the width the user gave it.
    const int room = viewport()->width() - used;
    if (last >= 0 && room > 0)
        m_titles->resizeSection(last, m_columns[last].width + room);
}

// A drag by the user: hidden columns and the grid's own resizes are skipped, the new width is
// stored, and the refit moves the filling back to the last visible column.
void DBGridTen::columnResized(int index, int newSize) {
    if (m_fitting || index < 0 || index >= m_columns.size() || !m_columns[index].visible)
        return;
    m_columns[index].width = newSize;
    fitColumns();
}

int DBGridTen::defaultRowHeight() const {
    return m_indicator->defaultSectionSize();
}

// A non-positive height keeps the current default, but every row is still reset to it.
void DBGridTen::setDefaultRowHeight(int height) {
    if (height <= 0)
        height = defaultRowHeight();
    m_savedRowHeight = height;
    // The per-row resizes below would otherwise come back through rowResized.
    QScopedValueRollback fitting(m_fitting, true);
    // The minimum is only ever lowered, so a small height is not clamped up by the header.
    m_indicator->setMinimumSectionSize(qMin(height, m_indicator->minimumSectionSize()));
    m_indicator->setDefaultSectionSize(height);
    if (m_model)
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_indicator->resizeSection(row, height);
}

void DBGridTen::rowResized(int newSize) {
    // One dragged row sets the height of every row.
    if (!m_fitting && newSize != m_savedRowHeight)
        setDefaultRowHeight(newSize);
}

void DBGridTen::setDrawGraphic(GedmGraphic mode) {
    if (mode != m_drawGraphic) {
        m_drawGraphic = mode;
        viewport()->update();
    }
}

void DBGridTen::setDrawMemo(GedmMemo mode) {
    if (mode != m_drawMemo) {
        m_drawMemo = mode;
        viewport()->update();
    }
}

void DBGridTen::setFlatStyle(FlatStyle style) {
    if (style != m_flatStyle) {
        m_flatStyle = style;
        m_titles->viewport()->update();
        m_indicator->viewport()->update();
    }
}

// Negative widths count as 0, and a width of 0 turns the grid lines off.
void DBGridTen::setGridLineWidth(int width) {
    m_gridLineWidth = qMax(0, width);
    setShowGrid(m_gridLineWidth > 0);
}

// Modifiers other than Shift, Ctrl and Alt are dropped, so only these three take part in the
// comparison.
void DBGridTen::setNativeClick(Qt::KeyboardModifiers keys) {
    m_nativeClick = keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void DBGridTen::setRowSizingAllowed(bool allowed) {
    m_rowSizingAllowed = allowed;
    m_indicator->setSectionResizeMode(allowed ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// sbNone turns both bars off.
void DBGridTen::setScrollBarShow(ShowScrollBar show) {
    m_scrollBarShow = show;
    const bool horizontal = show == ShowScrollBar::sbBoth || show == ShowScrollBar::sbHorz;
    const bool vertical = show == ShowScrollBar::sbBoth || show == ShowScrollBar::sbVert;
    // The chosen bars stay, so the grid does not change width as rows come and go.
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void DBGridTen::setTitleHeight(int height) {
    m_titleHeight = height;
    m_titles->setFixedHeight(height);
}

void DBGridTen::setTitleFont(const QFont& font) {
    m_titleFont = font;
    m_titles->viewport()->update();
}

void DBGridTen::setTitleFontColor(const QColor& colour) {
    m_titleFontColor = colour;
    m_titles->viewport()->update();
}

void DBGridTen::setFixedColor(const QColor& colour) {
    m_fixedColor = colour;
    m_titles->viewport()->update();
    m_indicator->viewport()->update();
}

bool DBGridTen::showIndicator() const {
    return !m_indicator->isHidden();
}

void DBGridTen::setShowIndicator(bool show) {
    m_indicator->setVisible(show);
}

// Marks are cleared before the mode goes back to NoSelection, since changing the mode alone would
// leave the old marks in the selection model.
void DBGridTen::setMultiSelect(bool on) {
    if (!on)
        clearSelectedRows();
    setSelectionMode(on ? ExtendedSelection : NoSelection);
}

void DBGridTen::setEditable(bool on) {
    m_editable = on;
    if (m_model)
        m_model->setEditable(on);
    // Any printable key starts editing, as do the platform's edit key and a double click.
    setEditTriggers(on ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

// Does nothing unless an editor is open; the editor is looked up at the current index. The value
// goes to the model before the editor closes, so the typed text is not lost.
void DBGridTen::commitEditor() {
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Rows come back in ascending order whatever order they were marked in; before any model is set
// there is no selection model and the list is empty.
QList<int> DBGridTen::selectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool DBGridTen::isRowSelected(int row) const {
    return selectionModel() && selectionModel()->isRowSelected(row, {});
}

void DBGridTen::clearSelectedRows() {
    if (selectionModel() && selectionModel()->hasSelection()) {
        selectionModel()->clearSelection();
        viewport()->update();
    }
}

// An empty name becomes "Grid" and stays set, so registryKeyName reports it afterwards. Example:
// the name Orders gives software\Orders.
QString DBGridTen::registryKey() {
    if (m_registryKeyName.isEmpty())
        m_registryKeyName = QStringLiteral("Grid");
    return QStringLiteral("software\\") + m_registryKeyName;
}

// Values are named Column0, Column1 and so on by position, hidden columns included, so widths are
// matched back by position alone.
void DBGridTen::SaveColumnWidths() {
    const QString key = registryKey();
    for (int i = 0; i < m_columns.size(); ++i)
        Registry::write(key, QStringLiteral("Column%1").arg(i), m_columns[i].width);
}

// A missing value, a non-number or a negative number leaves that column's width as it is; only as
// many values are read as the list has columns.
void DBGridTen::LoadColumnWidths() {
    const QString key = registryKey();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString name = QStringLiteral("Column%1").arg(i);
        if (!Registry::valueExists(key, name))
            continue;
        bool ok = false;
        const int width = Registry::read(key, name).toInt(&ok);
        if (ok && width >= 0)
            m_columns[i].width = width;
    }
    fitColumns();
}

// The title row is tested first, with the column from the header, which is -1 past the last
// section. Any other point must lie in the viewport, so the indicator and the scroll bars give -1,
// -1. Below the last row the column is kept and the row is -1. x is the column, y the row.
QPoint DBGridTen::MouseToCell(const QPoint& widgetPos) const {
    const QPoint inTitles = m_titles->mapFrom(this, widgetPos);
    const int column = m_titles->logicalIndexAt(inTitles.x());
    if (!m_titles->isHidden() && m_titles->rect().contains(inTitles))
        return {column, 0};
    const QPoint inViewport = viewport()->mapFrom(this, widgetPos);
    if (!viewport()->rect().contains(inViewport))
        return {-1, -1};
    const int row = rowAt(inViewport.y());
    return {columnAt(inViewport.x()), row < 0 ? -1 : row + 1};
}

QPixmap DBGridTen::cellPicture(int row, int column) const {
    return m_model ? m_delegate->picture(m_model->index(row, column)) : QPixmap();
}

// Scales by the smaller of the two ratios so the whole picture fits. Example: a 100 by 50 cell and
// a 200 by 50 picture give sx 0.5 and sy 1.0, so the box is 100 by 25, placed 12 pixels down after
// integer halving.
QRect DBGridTen::adjustedPictureBox(const QRect& cell, const QSize& picture) {
    // Cell sizes as right - left and bottom - top, as the drawing has always used.
    const int cellWidth = cell.right() + 1 - cell.left();
    const int cellHeight = cell.bottom() + 1 - cell.top();
    const double sx = double(cellWidth) / picture.width();
    const double sy = double(cellHeight) / picture.height();
    QSize box;
    if (sy >= sx)
        box = QSize(cellWidth, qRound(picture.height() * sx));
    else
        box = QSize(qRound(picture.width() * sy), cellHeight);
    return QRect(cell.left() + (cellWidth - box.width()) / 2,
                 cell.top() + (cellHeight - box.height()) / 2, box.width(), box.height());
}

void DBGridTen::ColumnClick(int index, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                            const QPoint& pos) {
    emit columnClicked(index, button, keys, pos);
}

void DBGridTen::ColumnLeftClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos) {
    emit columnLeftClicked(index, keys, pos);
}

void DBGridTen::ColumnMiddleClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos) {
    emit columnMiddleClicked(index, keys, pos);
}

void DBGridTen::ColumnRightClick(int index, Qt::KeyboardModifiers keys, const QPoint& pos) {
    emit columnRightClicked(index, keys, pos);
}

// Buttons other than left, right and middle raise only the general click.
void DBGridTen::titleReleased(int index, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                              const QPoint& pos) {
    ColumnClick(index, button, keys, pos);
    switch (button) {
    case Qt::LeftButton:
        ColumnLeftClick(index, keys, pos);
        break;
    case Qt::RightButton:
        ColumnRightClick(index, keys, pos);
        break;
    case Qt::MiddleButton:
        ColumnMiddleClick(index, keys, pos);
        break;
    default:
        break;
    }
}

// The ChangeDrawing handler may flip highlighted before the colours are picked from it; the
// DrawColumnCell handler runs last, so it can override those colours or the text, or paint the
// cell itself.
void DBGridTen::prepareCell(CellDrawing& cell) {
    // Selected means the current row, not a mark; multi-select marks are kept apart, and either
    // one highlights the cell.
    cell.selected = cell.row == currentIndex().row();
    cell.focused = cell.selected && hasFocus() && cell.dataCol == currentIndex().column();
    cell.multiSelected = isRowSelected(cell.row);
    cell.highlighted = cell.selected || cell.multiSelected;
    if (m_changeDrawing)
        m_changeDrawing(*this, cell.dataCol, cell.row, cell.highlighted);
    const QPalette& colours = palette();
    cell.brush = colours.color(cell.highlighted ? QPalette::Highlight : QPalette::Base);
    cell.fontColor = colours.color(cell.highlighted ? QPalette::HighlightedText : QPalette::Text);
    if (m_drawColumnCell)
        m_drawColumnCell(*this, cell);
}

// Ctrl+Tab moves the focus forward; Ctrl+Shift+Tab, which arrives as Backtab, moves it back. All
// other keys, plain Tab included, go to the table.
void DBGridTen::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers() & Qt::ControlModifier) {
        focusNextPrevChild(event->key() == Qt::Key_Tab &&
                           !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGridTen::resizeEvent(QResizeEvent* event) {
    // The base handler runs first so that the fit uses the viewport's new width.
    QTableView::resizeEvent(event);
    fitColumns();
}

void DBGridTen::wheelEvent(QWheelEvent* event) {
    // One record per turn, whatever the wheel's step.
    event->accept();
    platform::db::Query* rows = query();
    if (!rows || !rows->isActive() || event->angleDelta().y() == 0)
        return;
    // A turn toward the user gives a negative delta and goes to the next record; a turn away goes
    // to the prior one.
    if (event->angleDelta().y() < 0)
        rows->next();
    else
        rows->prior();
}

void DBGridTen::mousePressEvent(QMouseEvent* event) {
    // A right click makes the row under the pointer current, so the context
    // menu's commands act on the row the user pointed at. The marks stay
    // when it lands on one of them, for the commands that take them all.
    if (event->button() == Qt::RightButton) {
        event->accept();
        const QModelIndex under = indexAt(event->position().toPoint());
        if (!under.isValid())
            return;
        if (!isRowSelected(under.row()))
            clearSelectedRows();
        // NoUpdate moves the current index without adding a mark.
        selectionModel()->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
        return;
    }
    QTableView::mousePressEvent(event);
}

// With Shift held, every event goes to the base range selection. Otherwise only a press or a key
// decides, and moves, releases and other events leave the marks as they are.
QItemSelectionModel::SelectionFlags DBGridTen::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    if (!multiSelect())
        return QItemSelectionModel::NoUpdate;
    // Modifiers are read from the event only for the two types known to be input events; for any
    // other event the application's current keys are used.
    const auto* input =
        event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            ? static_cast<const QInputEvent*>(event)
            : nullptr;
    const Qt::KeyboardModifiers keys =
        input ? input->modifiers() : QApplication::keyboardModifiers();
    if (keys & Qt::ShiftModifier)
        return QTableView::selectionCommand(index, event);
    if (keys & Qt::ControlModifier) {
        if (event && event->type() == QEvent::MouseButtonPress)
            return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
        // Ctrl with the arrow keys moves the current row but keeps the marks.
        return QItemSelectionModel::NoUpdate;
    }
    // Moving without Ctrl or Shift leaves no rows chosen.
    return event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
               ? QItemSelectionModel::Clear
               : QItemSelectionModel::NoUpdate;
}

} // namespace controls
