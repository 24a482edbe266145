/*
 * Reads ids by moving the query cursor to each marked grid row in turn, with controls disabled
 * during the walk.
 */
#include "records/chosen_rows.h"

#include "controls/db_grid_ten.h"
#include "platform/db/query.h"

namespace records {

QStringList chosenRowIds(const controls::DBGridTen& grid, platform::db::Query& rows) {
    const QString id = QStringLiteral("id");
    const QList<int> marked = grid.selectedRows();
    // With one marked row or none, only the current row's id is returned.
    if (marked.size() < 2)
        return {rows.field(id).asString()};
    QStringList ids;
    rows.disableControls();
    for (int row : marked) {
        rows.moveTo(row);
        ids << rows.field(id).asString();
    }
    rows.enableControls();
    return ids;
}

} // namespace records
