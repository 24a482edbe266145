/*
 * Presents a MonthGrid as an accessible table of 49 cell objects. Child indices count the header
 * row, while the table interface leaves it out: table row 0 is grid row 1, so cellAt and rowIndex
 * differ from grid rows by one. Cell objects are made on demand and kept in m_cells, keyed by the
 * child index. Each cell reads its name, position and selection from the grid at query time. A
 * cell is selected when its date equals the grid's calendar date.
 */
#include "controls/month_grid_accessible.h"

#include "controls/month_grid.h"

namespace controls {

MonthGridAccessible::MonthGridAccessible(MonthGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {
}

MonthGrid* MonthGridAccessible::grid() const {
    return static_cast<MonthGrid*>(widget());
}

// Without a name of its own the grid is known by the date it shows.
QString MonthGridAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    // Only a missing name falls back to the selected cell's text, which is the shown date.
    if (t == QAccessible::Name && text.isEmpty()) {
        const QList<QAccessibleInterface*> selected = selectedCells();
        if (!selected.isEmpty())
            text = selected.first()->text(QAccessible::Name);
    }
    return text;
}

int MonthGridAccessible::childCount() const {
    return MonthGrid::kColumns * MonthGrid::kRows;
}

QAccessibleInterface* MonthGridAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Example: index 10 gives column 3 of grid row 1.
    return cell(index % MonthGrid::kColumns, index / MonthGrid::kColumns);
}

QAccessibleInterface* MonthGridAccessible::cell(int col, int row) const {
    if (col < 0 || col >= MonthGrid::kColumns || row < 0 || row >= MonthGrid::kRows)
        return nullptr;
    MonthGrid* owner = grid();
    // The key row * 7 + col is the same number that child() takes and indexOfChild returns.
    return m_cells.get(row * MonthGrid::kColumns + col,
                       [=] { return new MonthGridCellAccessible(owner, col, row); });
}

int MonthGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const MonthGridCellAccessible*>(child);
    // A cell of another grid, or any other kind of interface, gets -1.
    if (!cell || cell->parent() != this)
        return -1;
    return cell->gridRow() * MonthGrid::kColumns + cell->gridColumn();
}

QAccessibleInterface* MonthGridAccessible::childAt(int x, int y) const {
    int col = 0;
    int row = 0;
    // childAt receives screen coordinates, so they are mapped into the grid before the hit test; a
    // point on a grid line gives no child.
    if (!grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)), &col, &row))
        return nullptr;
    return cell(col, row);
}

void* MonthGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* MonthGridAccessible::cellAt(int row, int column) const {
    // The table's rows start after the header row.
    return cell(column, row + 1);
}

QList<QAccessibleInterface*> MonthGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> result;
    // Each cell has its own day number and so its own date, so at most one cell matches.
    for (int row = 1; row < MonthGrid::kRows; ++row)
        for (int col = 0; col < MonthGrid::kColumns; ++col)
            if (grid()->cellDay(col, row) == grid()->CalendarDate())
                result << cell(col, row);
    return result;
}

QString MonthGridAccessible::columnDescription(int column) const {
    return grid()->cellText(column, 0);
}

int MonthGridAccessible::columnCount() const {
    return MonthGrid::kColumns;
}

int MonthGridAccessible::rowCount() const {
    // Six week rows; the header row serves as the column headers instead.
    return MonthGrid::kRows - 1;
}

MonthGridCellAccessible::MonthGridCellAccessible(MonthGrid* grid, int col, int row)
    : m_grid(grid), m_col(col), m_row(row) {
}

QAccessibleInterface* MonthGridCellAccessible::parent() const {
    // Once the grid is destroyed, the cell has no parent and reports itself invalid.
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
}

QString MonthGridCellAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && m_grid)
        return m_grid->cellText(m_col, m_row);
    return {};
}

QRect MonthGridCellAccessible::rect() const {
    if (!m_grid)
        return {};
    const QRect cell = m_grid->cellRect(m_col, m_row);
    // Accessibility rectangles are in screen coordinates.
    return QRect(m_grid->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role MonthGridCellAccessible::role() const {
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State MonthGridCellAccessible::state() const {
    QAccessible::State state;
    if (!m_grid) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_grid->isVisible();
    state.disabled = !m_grid->isEnabled();
    // Header cells report visibility and enabling only, never selection or focus.
    if (isHeader())
        return state;
    state.selectable = true;
    state.selected = isSelected();
    // Focus is shown on the selected day while the grid has the keyboard.
    state.focused = state.selected && m_grid->hasFocus();
    return state;
}

void* MonthGridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Header cells offer neither an action nor the table-cell interface.
    if (type == QAccessible::ActionInterface && !isHeader())
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TableCellInterface && !isHeader())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool MonthGridCellAccessible::isSelected() const {
    return m_grid && !isHeader() && m_grid->cellDay(m_col, m_row) == m_grid->CalendarDate();
}

QList<QAccessibleInterface*> MonthGridCellAccessible::columnHeaderCells() const {
    // When the grid's interface is not a MonthGridAccessible, no header is reported.
    auto* table = dynamic_cast<MonthGridAccessible*>(parent());
    if (!table)
        return {};
    return {table->cell(m_col, 0)};
}

QStringList MonthGridCellAccessible::actionNames() const {
    // No action for a destroyed or disabled grid or for a header cell.
    if (!m_grid || isHeader() || !m_grid->isEnabled())
        return {};
    return {pressAction()};
}

void MonthGridCellAccessible::doAction(const QString& actionName) {
    // Checking against actionNames re-tests that the grid still exists and is enabled before the
    // click.
    if (actionNames().contains(actionName))
        m_grid->clickCell(m_col, m_row);
}

} // namespace controls
