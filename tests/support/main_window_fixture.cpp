/*
 * ProgramFolderFixture points the registry at a file in the test's folder and sends every dialog
 * to the scripted responder for as long as it lives. MainWindowFixture adds a login and an opened
 * window in SetUp, and destroys the window in TearDown. The base destructor then undoes the
 * responder and the registry file, in the reverse of the order the constructor set them.
 */
#include "support/main_window_fixture.h"

#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/open_main_form.h"
#include "platform/registry.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"

ProgramFolderFixture::ProgramFolderFixture() {
    // Set in the constructor, so it is in place before any SetUp logs in or reads settings.
    platform::Registry::setFile(file.folder() + QStringLiteral("/registry.ini"));
    platform::ui::Dialogs::setResponder(&dialogs);
}

ProgramFolderFixture::~ProgramFolderFixture() {
    platform::ui::Dialogs::setResponder(nullptr);
    platform::Registry::setFile(QString());
}

QStringList ProgramFolderFixture::messages() const {
    QStringList texts;
    for (const platform::ui::Asked& a : dialogs.asked)
        if (a.kind == QLatin1String("message"))
            texts << a.text;
    return texts;
}

platform::widgets::TreeNode* MainWindowFixture::nodeWithKey(platform::widgets::DCTree* tree,
                                                            const QString& key) {
    // The walk starts at the first root and returns the first node whose data text is `key`.
    for (platform::widgets::TreeNode* n = tree->firstRoot(); n; n = n->nextInTree())
        if (n->dataText() == key)
            return n;
    return nullptr;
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
    QString account;
    if (!core::OpenDatabaseAndLogin(connStr, user, password, role, &account))
        return false;
    // The role and account given by the login go on to the window, together with the record hooks.
    mainForm = core::OpenMainForm(connStr, role, file.path(), account, password,
                                  &records::CreateRecordHooks);
    // When no window is made, none is shown and the result is false.
    if (!mainForm)
        return false;
    mainForm->show();
    return true;
}
