#pragma once

#include "controls/accessible_parts.h"
#include "controls/month_grid.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace controls {

// A month grid as a table: the weekday names are its column headers, the six
// week rows its rows. Children are the 49 cells, the header row first.
class MonthGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit MonthGridAccessible(MonthGrid* grid);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The cell of grid column `col` and grid row `row` (0: the header row).
    QAccessibleInterface* cell(int col, int row) const;

private:
    MonthGrid* grid() const;

    mutable AccessibleParts<int> m_cells;
};

// One cell of a month grid: a weekday name in the header row, else a day
// whose action does what a click on it does.
class MonthGridCellAccessible : public AccessiblePart, public QAccessibleTableCellInterface {
public:
    MonthGridCellAccessible(MonthGrid* grid, int col, int row);

    int gridColumn() const { return m_col; }
    int gridRow() const { return m_row; }

    bool isValid() const override { return m_grid; }
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    bool isHeader() const { return m_row == 0; }

    QPointer<MonthGrid> m_grid;
    int m_col;
    int m_row;
};

} // namespace controls
