/*
 * Decides whether the logged-in user may change a folder, stored file or work row. The
 * administrator may change any of them; anyone else may change a record only when its owner column
 * names their account, which is read through the shared rsTemp query. A refusal is shown as an
 * error before false is returned.
 */
#include "core/owner_check.h"

#include "core/account_name.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"

namespace core {

namespace {

// The owner's name of each kind of record, as its first column.
QString ownerLookup(OwnedRecord record) {
    switch (record) {
    case OwnedRecord::Folder:
        return QStringLiteral("Select ur From my_doct Where id=%1");
    case OwnedRecord::StoredFile:
        return QStringLiteral("Select fileu From my_docx Where id=%1");
    case OwnedRecord::WorkRow:
        return QStringLiteral("Select person From my_work Where id=%1");
    }
    return {};
}

} // namespace

bool MayChangeOwned(Workspace& workspace, QWidget& window, OwnedRecord record, const QString& id,
                    const QString& refusal) {
    const QString& user = workspace.LoginState.CurrentUser;
    if (isAdministrator(user))
        return true;
    platform::db::Query& row = workspace.rsTemp;
    row.close();
    row.setSql(ownerLookup(record).arg(platform::db::sqlText(id)));
    row.open();
    // A missing record gives an empty result and is refused in the same way as another user's
    // record.
    if (!row.isEmpty() && isAccountName(row.field(0).asString(), user))
        return true;
    platform::ui::Dialogs::message(&window, refusal, platform::ui::Icon::Error);
    return false;
}

} // namespace core
