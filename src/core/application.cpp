#include "core/application.h"

#include "core/form_login.h"
#include "core/form_main.h"

#include <QApplication>

namespace core {

int RunApplication(QApplication& app) {
    QApplication::setApplicationName(kApplicationTitle);
    std::unique_ptr<TFormMain> mainForm;
    {
        TFormLogin login(QApplication::arguments());
        login.ShowModal();
        mainForm = login.TakeMainForm();
    }
    if (!mainForm)
        return 0;
    mainForm->show();
    return app.exec();
}

} // namespace core
