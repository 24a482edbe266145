#pragma once

#include "controls/db_grid_ten.h"
#include "core/record_grid.h"

#include <QVector>

namespace core {

// The columns of a record grid after its row-number column "序号".
QVector<controls::GridColumn> recordGridColumns(RecordGrid grid);

} // namespace core
