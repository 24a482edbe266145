#include "core/application.h"

#include "core/form_login.h"
#include "core/open_main_form.h"
#include "core/product_texts.h"
#include "platform/locale.h"
#include "platform/session_end.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/shift_f10_menu.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace core {

QTranslator* UseChineseToolkit(QCoreApplication& app) {
    QLocale::setDefault(platform::programLocale());
    auto translator = std::make_unique<QTranslator>(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}

int RunApplication(QApplication& app, RecordHooksFactory records) {
    QApplication::setApplicationName(kApplicationTitle);
    UseChineseToolkit(app);
    platform::widgets::openContextMenusWithShiftF10();
    // From the start, so that the end of the session never ends the process
    // before the main window has saved. Whatever loop runs then, a dialog's
    // included, every loop ends; nobody answers any dialog after that.
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::requested, [] {
        platform::ui::Dialogs::setUnattended(true);
        QCoreApplication::exit(0);
    });
    std::unique_ptr<QWidget> mainForm;
    {
        TFormLogin login(QApplication::arguments(), records);
        login.ShowModal();
        mainForm = login.TakeMainForm();
    }
    // A window never shown holds nothing typed: it only lets the file go.
    if (!mainForm || sessionEnd.isRequested())
        return 0;
    mainForm->show();
    // A loop started now would forget an end requested while the window showed.
    const int code = sessionEnd.isRequested() ? 0 : app.exec();
    if (sessionEnd.isRequested())
        EndSession(*mainForm);
    return code;
}

} // namespace core
