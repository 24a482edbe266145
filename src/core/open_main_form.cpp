#include "core/open_main_form.h"

#include "core/form_main.h"
#include "core/main_form_lifetime.h"
#include "core/product_texts.h"
#include "platform/ui/dialogs.h"

namespace core {

std::unique_ptr<TFormMain> OpenMainForm(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records) {
    const TLoginState state = makeLoginState(connStr, role, user, password);
    try {
        auto form = std::make_unique<TFormMain>(state, records);
        form->lifetime().Open(dataFilePath);
        return form;
    } catch (...) {
        // The usual causes are a wrong database password and a file open elsewhere.
        platform::ui::Dialogs::message(nullptr,
                                       QStringLiteral("请确认密码是否正确或者随记文件已经打开。"),
                                       platform::ui::Icon::None, kApplicationTitle);
        return nullptr;
    }
}

std::unique_ptr<QWidget> OpenMainWindow(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records) {
    return OpenMainForm(connStr, role, dataFilePath, user, password, records);
}

} // namespace core
