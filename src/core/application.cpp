#include "core/application.h"

#include "core/form_login.h"
#include "core/product_texts.h"
#include "platform/locale.h"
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
    std::unique_ptr<QWidget> mainForm;
    {
        TFormLogin login(QApplication::arguments(), records);
        login.ShowModal();
        mainForm = login.TakeMainForm();
    }
    if (!mainForm)
        return 0;
    mainForm->show();
    return app.exec();
}

} // namespace core
