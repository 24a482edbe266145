#include "core/open_main_form.h"

#include "core/form_main.h"
#include "core/main_form_lifetime.h"
#include "core/product_texts.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"

namespace core {

namespace {

// The usual causes are a wrong database password and a file open elsewhere.
const QString kPasswordOrHeld = QStringLiteral("请确认密码是否正确或者随记文件已经打开。");

// The login read the file's first pages with the key, so a file found damaged,
// full or refusing now is said as such; the password and a file held
// elsewhere keep the one message.
QString openingFailure(const platform::db::Error& error) {
    switch (error.fault()) {
    case platform::db::Fault::Full:
    case platform::db::Fault::ReadOnly:
    case platform::db::Fault::Damaged:
    case platform::db::Fault::InputOutput:
    case platform::db::Fault::CannotOpen:
    case platform::db::Fault::NoPermission:
        return error.message();
    default:
        return kPasswordOrHeld;
    }
}

} // namespace

std::unique_ptr<TFormMain> OpenMainForm(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records) {
    const TLoginState state = makeLoginState(connStr, role, user, password);
    try {
        auto form = std::make_unique<TFormMain>(state, records);
        form->lifetime().Open(dataFilePath);
        return form;
    } catch (const platform::db::Error& error) {
        platform::ui::Dialogs::message(nullptr, openingFailure(error), platform::ui::Icon::None,
                                       kApplicationTitle);
    } catch (...) {
        platform::ui::Dialogs::message(nullptr, kPasswordOrHeld, platform::ui::Icon::None,
                                       kApplicationTitle);
    }
    return nullptr;
}

std::unique_ptr<QWidget> OpenMainWindow(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records) {
    return OpenMainForm(connStr, role, dataFilePath, user, password, records);
}

void EndSession(QWidget& mainWindow) {
    static_cast<TFormMain&>(mainWindow).lifetime().EndSession();
}

} // namespace core
