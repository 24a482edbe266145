#pragma once

#include "core/form_main.h"
#include "platform/ui/dialogs.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh program folder (TESMORA_HOME) holding an empty "Tesmora.qvz",
// the registry in a file of that folder and every dialog scripted through
// `dialogs`. Everything is put back when the test ends.
class ProgramFolderFixture : public ::testing::Test {
protected:
    ProgramFolderFixture();
    ~ProgramFolderFixture() override;

    // The texts of the messages shown so far, in order.
    QStringList messages() const;

    DataFile file{QStringLiteral("Tesmora.qvz")};
    platform::ui::ScriptedResponder dialogs;
};

// The above, logged in through the bootstrap as the built-in administrator
// with the initial password, with the main window open and shown offscreen.
class MainWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in as `user` and opens the main window; false when the account
    // did not match or the window could not open.
    bool openMainWindow(const QString& user, const QString& password);

    core::TFormMain& form() { return *mainForm; }
    core::MainControls& controls() { return mainForm->controls(); }
    core::Workspace& workspace() { return mainForm->workspace(); }

    std::unique_ptr<core::TFormMain> mainForm;
};
