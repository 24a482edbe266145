#pragma once

#include "controls/db_grid_ten.h"

#include <QString>
#include <QVector>

namespace core {

// The columns of a record grid after its row-number column "序号".
QVector<controls::GridColumn> recordGridColumns(const QString& gridName);

// The nine record grids' names, in the order their widths are saved.
const QStringList& recordGridNames();

} // namespace core
