/*
 * Checks the tray side of the main window: the tray menu, showing the window again with and
 * without the minimise lock, the password the lock asks for, behaviour without a system tray, and
 * exit from the tray. lockAndHide turns the lock on, switches the status bar off so that
 * expectRestored can see the show does not undo it, hides the window, and clears the dialogs
 * recorded so far. The lock compares the typed text with the workspace's current login password at
 * each show. A wrong or cancelled answer leaves the window hidden.
 */
#include "core/main_tray.h"

#include "support/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using platform::ui::Icon;

namespace {

class MainTrayTest : public MainWindowFixture {
protected:
    // Locks, changes a setting since the show and hides the window to the tray.
    void lockAndHide() {
        controls().MenuToolsMinLock->trigger();
        controls().MenuViewStatusBar->trigger();
        form().hide();
        dialogs.asked.clear();
    }

    void showWindowFromTray() { controls().PopupMenuTrayShowWindow->trigger(); }

    // Restored without the show undoing what changed since.
    void expectRestored() {
        EXPECT_TRUE(form().isVisible());
        EXPECT_FALSE(controls().MenuViewStatusBar->isChecked());
        EXPECT_FALSE(controls().PanelStatusBar->isVisibleTo(&form()));
        EXPECT_TRUE(controls().MenuToolsMinLock->isChecked());
    }
};

TEST_F(MainTrayTest, TheTrayMenuHoldsItsThreeCommands) {
    QStringList captions;
    for (QAction* item : controls().PopupMenuTray->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"打开岚舟随记", "隐藏岚舟随记", "-", "退出岚舟随记"}));
}

TEST_F(MainTrayTest, WithoutTheLockTheWindowComesBackAtOnce) {
    controls().MenuViewStatusBar->trigger();
    form().hide();
    showWindowFromTray();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(controls().PanelStatusBar->isVisibleTo(&form()));
}

TEST_F(MainTrayTest, TheLockAsksForTheLoginPasswordHiddenAsTyped) {
    lockAndHide();
    // The real input box: its text is masked, and the right password opens.
    platform::ui::Dialogs::setResponder(nullptr);
    bool seen = false;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) {
            // Polls every 10 ms until the box is the active modal widget; answer calls itself
            // again through the captured std::function.
            QTimer::singleShot(10, answer);
            return;
        }
        seen = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("请输入密码:"));
        EXPECT_EQ(box->textEchoMode(), QLineEdit::Password);
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, QStringLiteral("581427"));
        box->accept();
    };
    QTimer::singleShot(0, answer);
    showWindowFromTray();
    // Recording is restored before the checks and the fixture's teardown.
    platform::ui::Dialogs::setResponder(&dialogs);
    EXPECT_TRUE(seen);
    expectRestored();
}

TEST_F(MainTrayTest, AWrongPasswordIsRefusedAndTheWindowStaysHidden) {
    lockAndHide();
    dialogs.answer(QStringLiteral("' or '1'='1"));
    showWindowFromTray();
    EXPECT_FALSE(form().isVisible());
    // The input box and the warning are the two entries, in that order.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("input"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("请输入密码:"));
    EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("密码不正确！"));
    EXPECT_EQ(dialogs.asked[1].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked[1].icon, Icon::Warning);

    // A refused answer does not end the lock: the next show with the accepted text restores the
    // window.
    dialogs.answer(QStringLiteral("581427"));
    showWindowFromTray();
    expectRestored();
}

TEST_F(MainTrayTest, ACancelledPasswordBoxKeepsTheLockAndIsToldUnlessThePasswordIsEmpty) {
    lockAndHide();
    struct Case {
        QString password;
        QStringList told;
    };
    // Two non-empty passwords and an empty one. With no answer queued the box counts as cancelled,
    // and the warning appears only when a password is set.
    for (const Case& c : {Case{QStringLiteral("581427"), {QStringLiteral("密码不正确！")}},
                          Case{QStringLiteral("' or '1'='1"), {QStringLiteral("密码不正确！")}},
                          Case{QString(), {}}}) {
        SCOPED_TRACE(c.password.toStdString());
        workspace().LoginState.CurrentPassword = c.password;
        dialogs.asked.clear();
        showWindowFromTray(); // no answer: cancelled
        EXPECT_FALSE(form().isVisible());
        ASSERT_EQ(dialogs.asked.size(), 1 + c.told.size());
        EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("input"));
        EXPECT_EQ(messages(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(dialogs.asked[1].caption, QStringLiteral("系统提示"));
            EXPECT_EQ(dialogs.asked[1].icon, Icon::Warning);
        }
    }
}

TEST_F(MainTrayTest, AnEmptyAnswerIsNoMatchForAPassword) {
    lockAndHide();
    dialogs.answer(QString());
    showWindowFromTray();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(dialogs.asked.last().text, QStringLiteral("密码不正确！"));
}

TEST_F(MainTrayTest, TheLockFollowsAChangedPassword) {
    lockAndHide();
    workspace().LoginState.CurrentPassword = QStringLiteral("新密码");
    // Answers are used in order: the old text is refused on the first show and the new password
    // accepted on the second.
    dialogs.answer(QStringLiteral("581427")).answer(QStringLiteral("新密码"));
    showWindowFromTray();
    EXPECT_FALSE(form().isVisible());
    showWindowFromTray();
    expectRestored();
}

TEST_F(MainTrayTest, WithoutATrayMinimisingKeepsTheWindowAndSaysSoOnce) {
    // Only meaningful where no tray is running; otherwise the test skips.
    if (platform::SystemTrays().anyUp())
        GTEST_SKIP() << "this desktop has a tray";
    // Built now, the icon could never reach a tray that starts later.
    EXPECT_EQ(form().tray().icon(), nullptr);
    form().showMinimized();
    // The short wait lets pending events run before the checks.
    QTest::qWait(1);
    EXPECT_TRUE(form().isVisible());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("桌面没有系统托盘，岚舟随记不能隐藏到托盘。"));

    // A second minimise and the tray's hide command both keep the window visible and add no second
    // message.
    form().showNormal();
    form().showMinimized();
    QTest::qWait(1);
    controls().PopupMenuTrayHideWindow->trigger();
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(dialogs.asked.size(), 1);
}

TEST_F(MainTrayTest, ExitFromTheTrayClosesAfterTheQuestion) {
    // Exit from the tray asks the question even while the window is hidden, and closes it once
    // answered yes.
    form().hide();
    dialogs.answer(true);
    controls().PopupMenuTrayExit->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("是否要退出岚舟随记？"));
    EXPECT_FALSE(form().isVisible());
}

} // namespace
