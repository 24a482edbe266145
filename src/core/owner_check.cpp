#include "core/owner_check.h"

#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"

namespace core {

bool MayChangeOwned(Workspace& workspace, QWidget& window, const QString& lookup,
                    const QString& ownerField, const QString& refusal) {
    const QString& user = workspace.LoginState.CurrentUser;
    if (user == kAdministratorName)
        return true;
    platform::db::Query& row = workspace.rsTemp;
    row.close();
    row.setSql(lookup);
    row.open();
    if (!row.isEmpty() && row.field(ownerField).asString() == user)
        return true;
    platform::ui::Dialogs::message(&window, refusal, platform::ui::Icon::Error);
    return false;
}

} // namespace core
