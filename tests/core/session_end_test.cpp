#include "core/main_form_lifetime.h"

#include "controls/qel_tab_bar.h"
#include "platform/app_paths.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/ini_file.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"
#include "support/rich_text_input.h"
#include "support/waiting_pipe.h"

#include <QAction>
#include <QTextDocument>

#include <gtest/gtest.h>

using platform::IniFile;

namespace {

const QString kTyped = QStringLiteral("会话结束前写的字 ' or '1'='1");
const QString kSection = QStringLiteral("User:tesmora");

// A new document with text typed into it and not yet saved, the navigator
// hidden and the quit question on: what a session may hold when it ends.
class SessionEndTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controls().TabBar->SetActiveSection(controls().TabBarArticle);
        document = workspace().FCurrentNode->dataText();
        commitText(controls().RichViewEdit, kTyped);
        ASSERT_TRUE(controls().RichViewEdit->isModified());
        controls().MenuViewNavigator->trigger();
        ASSERT_FALSE(controls().MenuViewNavigator->isChecked());
        ASSERT_TRUE(controls().MenuToolsQuitWarning->isChecked());
        dialogs.asked.clear();
    }
    void TearDown() override {
        platform::ui::Dialogs::setUnattended(false);
        MainWindowFixture::TearDown();
    }

    QString settingsPath() const { return platform::AppPaths::settingsFile(); }

    // The stored text of the document, read back from the data file.
    QString storedText() {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("select content from my_article where id=") +
                 platform::db::sqlText(document));
        q.open();
        QTextDocument stored;
        if (q.isEmpty() ||
            !platform::richtext::NativeFormat::load(q.field("content").asBytes(), stored).ok())
            return QStringLiteral("<nothing stored>");
        return stored.toPlainText();
    }

    QString lockRefusal() const {
        return QStringLiteral(
                   "无法写入文件“%1”：无法使用锁文件“%1.lock”。这是命名管道，不是普通文件。")
            .arg(settingsPath());
    }

    QString document;
};

// A pipe at the settings' lock file costs the settings only: the close asks,
// stores the text first, says why the settings were not written and closes,
// without ever opening the pipe.
TEST_F(SessionEndTest, ClosingStoresTheTextFirstAndAPipeAtTheLockCostsOnlyTheSettings) {
    const WaitingPipe pipe(settingsPath() + QStringLiteral(".lock"), "[User:tesmora]\n");
    dialogs.answer(true);
    EXPECT_TRUE(form().close());
    EXPECT_FALSE(form().isVisible());
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("是否要退出岚舟随记？"));
    EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.asked[1].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked[1].text, lockRefusal());
    EXPECT_EQ(storedText(), kTyped);
    EXPECT_FALSE(pipe.opened());
    EXPECT_FALSE(IniFile(settingsPath()).sectionExists(kSection));
}

// The end of the desktop session closes as the close does, without the
// question: the text, the settings, the column widths and the clipboard
// lists; once only.
TEST_F(SessionEndTest, TheSessionsEndStoresTextAndSettingsWithoutAsking) {
    platform::ui::Dialogs::setUnattended(true);
    form().lifetime().EndSession();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(storedText(), kTyped);
    const IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("NavigatorVisible")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(kSection, QStringLiteral("QuitWarning")), QStringLiteral("1"));
    EXPECT_EQ(workspace().FCutNodes, nullptr);

    // Once closed, nothing more is written.
    controls().MenuViewNavigator->trigger();
    form().lifetime().EndSession();
    EXPECT_EQ(IniFile(settingsPath()).readString(kSection, QStringLiteral("NavigatorVisible")),
              QStringLiteral("0"));
}

// At the session's end nobody answers: a settings write refused by a pipe at
// the lock goes to the session's log, and the text is stored all the same.
TEST_F(SessionEndTest, AtTheSessionsEndARefusedSettingsWriteIsLoggedAndAsksNothing) {
    const WaitingPipe pipe(settingsPath() + QStringLiteral(".lock"), "[User:tesmora]\n");
    platform::ui::Dialogs::setUnattended(true);
    testing::internal::CaptureStderr();
    form().lifetime().EndSession();
    const QString logged = QString::fromUtf8(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(logged.contains(QStringLiteral("系统提示：") + lockRefusal()))
        << logged.toStdString();
    EXPECT_EQ(storedText(), kTyped);
    EXPECT_FALSE(pipe.opened());
}

} // namespace
