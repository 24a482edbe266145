#pragma once

#include <QString>

class QWidget;

namespace core {

class Workspace;

// Whether the user may change a folder or stored file that belongs to
// someone: the administrator may, others only where `ownerField` of the row
// that `lookup` finds names them. A refusal is shown as an error.
bool MayChangeOwned(Workspace& workspace, QWidget& window, const QString& lookup,
                    const QString& ownerField, const QString& refusal);

} // namespace core
