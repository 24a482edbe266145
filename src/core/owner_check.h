#pragma once

#include <QString>

class QWidget;

namespace core {

class Workspace;

// Records that belong to the user who made them.
enum class OwnedRecord { Folder, StoredFile, WorkRow };

// Whether the user may change the record `id`: the administrator may, others
// only their own folders, stored files and work rows. A refusal is shown as
// an error.
bool MayChangeOwned(Workspace& workspace, QWidget& window, OwnedRecord record, const QString& id,
                    const QString& refusal);

} // namespace core
