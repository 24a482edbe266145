/*
 * Checks the main window's menus: the five captions of the menu bar, the items of each menu with
 * their check and enabled states, the exclusive group of section items, the exit question, and how
 * help, mail and the home page reach the desktop. items flattens a menu into strings, so a whole
 * menu compares in one expectation. opened collects the URLs the window hands to the desktop. The
 * fixture's dialogs records every question and message and answers them from the values queued
 * with answer.
 */
#include "controls/menu_bar.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"
#include "support/opened_urls.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainMenuTest : public MainWindowFixture {
protected:
    // The items of a menu, "-" for a separator; a check mark as "[x]" or "[ ]",
    // a disabled item in parentheses.
    static QStringList items(QMenu* menu) {
        QStringList out;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                out << QStringLiteral("-");
                continue;
            }
            QString text = action->text();
            if (action->isCheckable())
                text =
                    (action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + text;
            if (!action->isEnabled())
                text = QLatin1Char('(') + text + QLatin1Char(')');
            out << text;
        }
        return out;
    }

    OpenedUrls opened;
};

TEST_F(MainMenuTest, TheMenuBarShowsTheFiveMenusInOrder) {
    QStringList captions;
    // Texts are compared raw, so the & mnemonic markers are part of the expected captions.
    for (QAction* item : controls().MainMenuBar->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"文件 &File", "视图 &View", "工具 &Tools", "个性设置 &Setting",
                                     "帮助 &Help"}));
    EXPECT_TRUE(controls().MainMenuBar->isVisible());
}

// name is the object name of a QMenu below MainMenu; items is that menu as items renders it.
struct MenuCase {
    const char* name;
    QStringList items;
};

class MainMenuItems : public MainMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MainMenuItems, HoldTheirItemsInOrder) {
    // findChild searches all descendants by object name; a wrong name gives null and stops at the
    // assertion.
    auto* menu = controls().MainMenu->findChild<QMenu*>(QString::fromLatin1(GetParam().name));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items(menu), GetParam().items);
}

// The last argument names each instantiated test after its case, e.g.
// Menus/MainMenuItems.HoldTheirItemsInOrder/MenuFile.
INSTANTIATE_TEST_SUITE_P(
    Menus, MainMenuItems,
    ::testing::Values(
        MenuCase{"MenuFile",
                 {"(导出表格中的数据到Excel文件...)", "(导入Excel文件数据到信息管理...)", "-",
                  "(导入电子日记...)", "(导出电子日记...)", "(导入文档资料...)",
                  "(导出文档资料...)", "(导入日记备注...)", "-", "打印输出...", "-",
                  "关闭岚舟随记"}},
        MenuCase{"MenuView",
                 {"[x] 常用工具面板", "[x] 格式工具面板", "[x] 状态信息面板", "[x] 功能导航面板",
                  "-", "[x] 信息管理", "[ ] 电子日记", "[ ] 文档资料"}},
        // The window opens on the plan calendar, where there is no text to search.
        MenuCase{"MenuTools",
                 {"(从当前节点开始查找...)", "-", "修改登录密码...", "-", "桌面快捷方式"}},
        MenuCase{"MenuSetting",
                 {"状态条字体颜色...", "状态条背景颜色...", "编辑面板背景颜色...",
                  "窗口标题字体颜色...", "-", "[ ] 最小化锁定", "[x] 退出时提示",
                  "[ ] 工具条在底部", "[x] 目录自动展开", "[x] 开启按钮音效"}},
        MenuCase{"MenuHelp",
                 {"帮助目录及许可协议", "-", "给作者发送电子邮件", "访问作者的技术主页", "-",
                  "关于岚舟随记..."}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TheSectionItemsAreOneRadioGroup) {
    // The group is reached through the Corvel item. It must be exclusive and hold exactly the
    // three section items, in this order.
    QActionGroup* group = controls().MenuViewCorvel->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions(),
              (QList<QAction*>{controls().MenuViewCorvel, controls().MenuViewDiary,
                               controls().MenuViewArticle}));
}

TEST_F(MainMenuTest, FileExitClosesTheWindowAfterTheQuestion) {
    // The first answer refuses and leaves the window open; the second accepts and closes it. Both
    // triggers asked, which gives the two recorded entries.
    dialogs.answer(false);
    controls().MenuFileExit->trigger();
    EXPECT_TRUE(form().isVisible());
    dialogs.answer(true);
    controls().MenuFileExit->trigger();
    EXPECT_FALSE(form().isVisible());
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("是否要退出岚舟随记？"));
}

// The help is the page the build places beside the program, which any
// desktop's browser opens.
TEST_F(MainMenuTest, F1OpensTheHelpPageOfTheProgramFolder) {
    // F1 is sent as a key click to the focused tree, so the window has to be active first.
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    controls().TreeCorvel->setFocus();
    QTest::keyClick(controls().TreeCorvel, Qt::Key_F1);
    ASSERT_EQ(dialogs.asked.size(), 1) << "no help file yet";
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("message"));
    // The page is looked for under file.folder(), so before the copy below it is missing and only
    // the message appears.
    const QString help = QDir(file.folder()).filePath(QStringLiteral("tesmora.html"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("找不到帮助文件“%1”。").arg(help));
    EXPECT_TRUE(opened.isEmpty());

    const QString built =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmora.html"));
    // The page is copied from the test binary's folder; when the copy fails, the message names the
    // source.
    ASSERT_TRUE(QFile::copy(built, help)) << built.toStdString();
    QTest::keyClick(controls().TreeCorvel, Qt::Key_F1);
    // The second F1 adds no dialog and hands the file to the desktop as a local file URL.
    EXPECT_EQ(dialogs.asked.size(), 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(help));
}

// A desktop without a program for web pages is told, not left to wonder why
// nothing opened.
TEST_F(MainMenuTest, F1OnADesktopWithoutABrowserSaysSo) {
    const QString help = QDir(file.folder()).filePath(QStringLiteral("tesmora.html"));
    ASSERT_TRUE(QFile::copy(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmora.html")),
        help));
    // Makes the recorder report that nothing opened. The URL is still recorded once, and the
    // message follows.
    opened.opens = false;
    controls().MenuHelpContent->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(help));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("此桌面上没有能打开“tesmora.html”的程序。"));
}

TEST_F(MainMenuTest, MailAndHomePageGoToTheDesktop) {
    controls().MenuHelpEmailto->trigger();
    controls().MenuHelpHomePage->trigger();
    ASSERT_EQ(opened.size(), 2);
    // Only the schemes and a non-empty mail path are checked, not the addresses themselves.
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(opened[0].path().isEmpty());
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

} // namespace
