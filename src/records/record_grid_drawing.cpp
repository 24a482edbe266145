/*
 * Adds to the record grids' own cell painting and title clicks, using the workspace's record query
 * and the grid controls, both held by reference. Painting works in three layers: kind colours
 * first (plan status colours on the plan grid, stripes and due deposits on the bank grid), then
 * selection colours that override them, then the row-number column, which is painted here instead
 * of by the grid. A title click re-sorts the workspace's record query by the clicked column's
 * field. Every handler captures `this`, so the object must stay alive while any grid can paint or
 * be clicked.
 */
#include "records/record_grid_drawing.h"

#include "controls/db_grid_ten.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/db/field_format.h"
#include "platform/locale.h"

#include <QPainter>

#include <initializer_list>
#include <optional>

namespace records {

using controls::CellDrawing;
using controls::DBGridTen;
using core::RecordGrid;
using platform::db::Query;

namespace {

// The row-number column is recognised by this title alone: painting numbers such a column, and a
// click on its title sorts nothing.
const QString kRowNumberTitle = QStringLiteral("序号");

// Font colours for the four plan states, in the order planColour tests them.
const QColor kNotBegun(0, 128, 0);
const QColor kRunning(0, 0, 255);
const QColor kOverdue(255, 0, 0);
const QColor kFinished(192, 192, 192);
const QColor kDueDeposit(255, 0, 0);
const QColor kBankStripe(224, 230, 222);
// Backgrounds for a chosen row and for the current cell; both are paired with white text.
const QColor kChosenRow(108, 128, 64);
const QColor kCurrentRow(148, 168, 104);

// A date field of a painted row; a null date is the empty date, as the
// date edits store it, which lies before any real date.
QDateTime dateAt(const Query& rows, int row, const QString& field) {
    const QDateTime value =
        platform::db::parseStoredDateTime(rows.value(row, rows.fieldIndex(field)));
    return value.isValid() ? value : QDateTime(platform::emptyDate(), QTime(0, 0));
}

QString textAt(const Query& rows, int row, const QString& field) {
    return rows.value(row, rows.fieldIndex(field)).toString();
}

// True for an empty list; a grid whose query lacks any listed field keeps the grid's own colours.
bool hasFields(const Query& rows, std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        if (!rows.hasField(QString::fromLatin1(field)))
            return false;
    return true;
}

// Not begun, running, overdue or finished, by status and dates against today.
std::optional<QColor> planColour(const Query& rows, int row, const QDateTime& today) {
    // Today is midnight, so with a begin date of today at 09:00 the plan is still not begun, and
    // one ending today at midnight is still running. Any status other than the two tested leaves
    // the font colour unchanged.
    const QString status = textAt(rows, row, QStringLiteral("Status"));
    if (status == QLatin1String("F")) {
        if (today < dateAt(rows, row, QStringLiteral("DateBegin")))
            return kNotBegun;
        if (today <= dateAt(rows, row, QStringLiteral("DateEnd")))
            return kRunning;
        return kOverdue;
    }
    if (status == QLatin1String("T"))
        return kFinished;
    return std::nullopt;
}

// A term deposit due today or earlier; a demand deposit never falls due.
bool isDueDeposit(const Query& rows, int row, const QDateTime& today) {
    // A row with no expiry date reads as the empty date, so it counts as due unless it is a demand
    // deposit.
    return today >= dateAt(rows, row, QStringLiteral("DateExpire")) &&
           textAt(rows, row, QStringLiteral("Type")) != QStringLiteral("活期");
}

// Only the row being inserted, which is the current row while the query is in insert state, gets
// no number.
bool isInsertedRow(const Query& rows, int row) {
    return rows.state() == Query::State::Insert && row == rows.currentRow();
}

} // namespace

// Each grid gets the same two handlers; errors raised while sorting are shown over `window` rather
// than passed back to the grid.
RecordGridDrawing::RecordGridDrawing(core::Workspace& workspace, QWidget& window,
                                     const core::RecordGridControls& grids)
    : m_workspace(workspace), m_grids(grids) {
    for (DBGridTen* grid : grids.DBGrids) {
        grid->setDrawColumnCellHandler(
            [this](DBGridTen& sender, CellDrawing& cell) { DBGridDrawColumnCell(sender, cell); });
        QObject::connect(grid, &DBGridTen::titleClicked, &window,
                         [this, grid, &window](int column) {
                             core::reportErrors(&window, [&] { DBGridTitleClick(*grid, column); });
                         });
    }
}

void RecordGridDrawing::DBGridDrawColumnCell(DBGridTen& grid, CellDrawing& cell) {
    const Query* rows = grid.query();
    if (!rows)
        return;
    // Dates are compared against the start of today, so a whole day is compared rather than the
    // time of painting.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    if (&grid == m_grids.grid(RecordGrid::Plan) &&
        hasFields(*rows, {"Status", "DateBegin", "DateEnd"})) {
        if (const std::optional<QColor> colour = planColour(*rows, cell.row, today))
            cell.fontColor = *colour;
    }
    if (&grid == m_grids.grid(RecordGrid::Bank) && hasFields(*rows, {"DateExpire", "Type"})) {
        // Zero-based rows 1, 3, 5 and so on, which are the second, fourth and sixth rows shown,
        // get the stripe.
        if ((cell.row + 1) % 2 == 0)
            cell.brush = kBankStripe;
        if (isDueDeposit(*rows, cell.row, today))
            cell.fontColor = kDueDeposit;
    }

    // A chosen row wins over the current-cell flag, and both override the plan and bank colours
    // set above.
    if (grid.isRowSelected(cell.row)) {
        cell.brush = kChosenRow;
        cell.fontColor = Qt::white;
    } else if (cell.selected) {
        cell.brush = kCurrentRow;
        cell.fontColor = Qt::white;
    }

    // The column is looked up by the cell's data column, not its visible position.
    if (grid.column(cell.dataCol).title != kRowNumberTitle)
        return;
    // The number follows the query's order, so it renumbers after sorting.
    cell.painter->fillRect(cell.rect, cell.brush);
    // The fill above still uses the stripe or selection brush, so the number cell matches its row.
    if (!isInsertedRow(*rows, cell.row)) {
        cell.painter->setPen(cell.fontColor);
        cell.painter->drawText(cell.rect, Qt::AlignCenter | Qt::TextSingleLine,
                               QString::number(cell.row + 1));
    }
    // Set for the inserted row too, whose cell is only filled.
    cell.drawn = true;
}

// Whichever grid is clicked, the sort is applied to the workspace's record query.
void RecordGridDrawing::DBGridTitleClick(DBGridTen& grid, int column) {
    const QString title = grid.column(column).title;
    if (title == kRowNumberTitle)
        return;
    Query& records = m_workspace.rsCorvel;
    const QString field = grid.column(column).fieldName;
    // A column whose field the shown query lacks sorts nothing.
    if (!records.hasField(field))
        return;
    // One direction for all columns, toggled by every click.
    const bool descending = records.sort().contains(QLatin1String(" DESC"));
    // With the sort "Name DESC", a click on a date column sets "DateBegin ASC"; an empty sort has
    // no " DESC", so the first click sorts descending.
    records.setSort(field + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
}

} // namespace records
