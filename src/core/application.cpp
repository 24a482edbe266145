#include "core/application.h"

#include "core/form_login.h"
#include "core/product_texts.h"

#include <QApplication>

namespace core {

int RunApplication(QApplication& app, RecordHooksFactory records) {
    QApplication::setApplicationName(kApplicationTitle);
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
