#include "support/main_window_fixture.h"

#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/open_main_form.h"
#include "platform/registry.h"
#include "records/record_behaviours.h"

ProgramFolderFixture::ProgramFolderFixture() {
    platform::Registry::setFile(file.folder() + QStringLiteral("/registry.ini"));
    platform::ui::Dialogs::setResponder(&dialogs);
}

ProgramFolderFixture::~ProgramFolderFixture() {
    platform::ui::Dialogs::setResponder(nullptr);
    platform::Registry::setFile(QString());
}

QStringList ProgramFolderFixture::messages() const {
    QStringList texts;
    for (const auto& a : dialogs.asked)
        if (a.kind == QLatin1String("message"))
            texts << a.text;
    return texts;
}

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
}

void MainWindowFixture::TearDown() {
    mainForm.reset();
}

bool MainWindowFixture::openMainWindow(const QString& user, const QString& password) {
    const QString connStr = file.connectionString();
    QString role;
    if (!core::OpenDatabaseAndLogin(connStr, user, password, role))
        return false;
    mainForm =
        core::OpenMainForm(connStr, role, file.path(), user, password, &records::CreateRecordHooks);
    if (!mainForm)
        return false;
    mainForm->show();
    return true;
}
