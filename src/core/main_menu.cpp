/*
 * Builds, for TFormMain, the main window's menu tree and the notification-area icon with its popup
 * menu, storing each action and submenu in a field of the window. Every item and submenu passes
 * through the four local helpers below. Those helpers differ only in whether an action starts
 * checkable, disabled or plain, and each stamps the field's own name as the Qt object name.
 * CreateMainMenu needs MainMenuBar to exist before it runs. CreateTrayIcon needs ImageIcon, and it
 * copies that label's picture and the current window title into the icon at the moment of the
 * call.
 */
#include "core/form_main.h"

#include "controls/menu_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

namespace core {

namespace {

// Every action is made here, so each one gets an object name equal to the name of the window field
// that keeps it. Because addAction parents the action to its menu, that name finds it among the
// window's children. The caption is display text only.
QAction* item(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// An item that flips its own check mark before its handler runs.
QAction* autoCheck(QMenu* menu, const QString& name, const QString& caption, bool checked) {
    QAction* action = item(menu, name, caption);
    // The checked argument is only the starting mark: a trigger, an exclusive group or a later
    // setChecked changes it.
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// An item whose command is not in this program yet: shown, but disabled.
QAction* pending(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = item(menu, name, caption);
    action->setEnabled(false);
    return action;
}

// addMenu makes mainMenu the owner of the new submenu, so the submenu and its actions are deleted
// with the main menu. The submenu is named in the same way as the items.
QMenu* submenu(QMenu* mainMenu, const QString& name, const QString& caption) {
    QMenu* menu = mainMenu->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

void TFormMain::CreateMainMenu() {
    // Parenting the menu to the window ties the whole tree's lifetime to the window. The menu
    // stays a plain QMenu until the bar receives it at the end.
    MainMenu = new QMenu(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    MenuFile = submenu(MainMenu, QStringLiteral("MenuFile"), QStringLiteral("文件 &File"));
    MenuFileBatchOutputCorvel = pending(MenuFile, QStringLiteral("MenuFileBatchOutputCorvel"),
                                        QStringLiteral("导出表格中的数据到Excel文件..."));
    MenuFileBatchInputCorvel = pending(MenuFile, QStringLiteral("MenuFileBatchInputCorvel"),
                                       QStringLiteral("导入Excel文件数据到信息管理..."));
    MenuFile->addSeparator();
    MenuFileBatchInputDiary = pending(MenuFile, QStringLiteral("MenuFileBatchInputDiary"),
                                      QStringLiteral("导入电子日记..."));
    MenuFileBatchOutputDiary = pending(MenuFile, QStringLiteral("MenuFileBatchOutputDiary"),
                                       QStringLiteral("导出电子日记..."));
    MenuFileBatchInputArticle = pending(MenuFile, QStringLiteral("MenuFileBatchInputArticle"),
                                        QStringLiteral("导入文档资料..."));
    MenuFileBatchOutputArticle = pending(MenuFile, QStringLiteral("MenuFileBatchOutputArticle"),
                                         QStringLiteral("导出文档资料..."));
    MenuFileBatchInputDiaryNote = pending(MenuFile, QStringLiteral("MenuFileBatchInputDiaryNote"),
                                          QStringLiteral("导入日记备注..."));
    MenuFile->addSeparator();
    MenuFilePrint =
        pending(MenuFile, QStringLiteral("MenuFilePrint"), QStringLiteral("打印输出..."));
    MenuFile->addSeparator();
    MenuFileExit = item(MenuFile, QStringLiteral("MenuFileExit"), QStringLiteral("关闭岚舟随记"));

    MenuView = submenu(MainMenu, QStringLiteral("MenuView"), QStringLiteral("视图 &View"));
    MenuViewToolsBar = autoCheck(MenuView, QStringLiteral("MenuViewToolsBar"),
                                 QStringLiteral("常用工具面板"), true);
    MenuViewFormatBar = autoCheck(MenuView, QStringLiteral("MenuViewFormatBar"),
                                  QStringLiteral("格式工具面板"), true);
    MenuViewStatusBar = autoCheck(MenuView, QStringLiteral("MenuViewStatusBar"),
                                  QStringLiteral("状态信息面板"), true);
    MenuViewNavigator = autoCheck(MenuView, QStringLiteral("MenuViewNavigator"),
                                  QStringLiteral("功能导航面板"), true);
    MenuView->addSeparator();
    // Exactly one of the three sections starts checked, which matches the single mark the
    // exclusive group below keeps.
    MenuViewCorvel =
        autoCheck(MenuView, QStringLiteral("MenuViewCorvel"), QStringLiteral("信息管理"), true);
    MenuViewDiary =
        autoCheck(MenuView, QStringLiteral("MenuViewDiary"), QStringLiteral("电子日记"), false);
    MenuViewArticle =
        autoCheck(MenuView, QStringLiteral("MenuViewArticle"), QStringLiteral("文档资料"), false);
    // A QActionGroup is exclusive by default. Checking one section therefore unchecks the other
    // two, and clicking the checked one leaves it checked.
    auto* sections = new QActionGroup(this);
    for (QAction* radio : {MenuViewCorvel, MenuViewDiary, MenuViewArticle})
        sections->addAction(radio);

    MenuTools = submenu(MainMenu, QStringLiteral("MenuTools"), QStringLiteral("工具 &Tools"));
    MenuToolsSearch = pending(MenuTools, QStringLiteral("MenuToolsSearch"),
                              QStringLiteral("从当前节点开始查找..."));
    MenuTools->addSeparator();
    MenuToolsChangePassword = pending(MenuTools, QStringLiteral("MenuToolsChangePassword"),
                                      QStringLiteral("修改登录密码..."));
    MenuTools->addSeparator();
    MenuToolsDesktop =
        item(MenuTools, QStringLiteral("MenuToolsDesktop"), QStringLiteral("桌面快捷方式"));

    MenuSetting =
        submenu(MainMenu, QStringLiteral("MenuSetting"), QStringLiteral("个性设置 &Setting"));
    MenuToolsStatusBarFontColor = item(MenuSetting, QStringLiteral("MenuToolsStatusBarFontColor"),
                                       QStringLiteral("状态条字体颜色..."));
    MenuToolsStatusBarColor = item(MenuSetting, QStringLiteral("MenuToolsStatusBarColor"),
                                   QStringLiteral("状态条背景颜色..."));
    MenuToolsPanelEditColor = item(MenuSetting, QStringLiteral("MenuToolsPanelEditColor"),
                                   QStringLiteral("编辑面板背景颜色..."));
    MenuToolsTitleFontColor = item(MenuSetting, QStringLiteral("MenuToolsTitleFontColor"),
                                   QStringLiteral("窗口标题字体颜色..."));
    MenuSetting->addSeparator();
    MenuToolsMinLock = autoCheck(MenuSetting, QStringLiteral("MenuToolsMinLock"),
                                 QStringLiteral("最小化锁定"), false);
    MenuToolsQuitWarning = autoCheck(MenuSetting, QStringLiteral("MenuToolsQuitWarning"),
                                     QStringLiteral("退出时提示"), true);
    MenuToolsToolsBarBottom = autoCheck(MenuSetting, QStringLiteral("MenuToolsToolsBarBottom"),
                                        QStringLiteral("工具条在底部"), false);
    MenuToolsAutoExpand = autoCheck(MenuSetting, QStringLiteral("MenuToolsAutoExpand"),
                                    QStringLiteral("目录自动展开"), true);
    MenuToolsSoundEnable = autoCheck(MenuSetting, QStringLiteral("MenuToolsSoundEnable"),
                                     QStringLiteral("开启按钮音效"), true);

    MenuHelp = submenu(MainMenu, QStringLiteral("MenuHelp"), QStringLiteral("帮助 &Help"));
    MenuHelpContent =
        item(MenuHelp, QStringLiteral("MenuHelpContent"), QStringLiteral("帮助目录及许可协议"));
    // F1 is the only shortcut set in this menu; every other item is reached through the menu.
    MenuHelpContent->setShortcut(Qt::Key_F1);
    MenuHelp->addSeparator();
    MenuHelpEmailto =
        item(MenuHelp, QStringLiteral("MenuHelpEmailto"), QStringLiteral("给作者发送电子邮件"));
    MenuHelpHomePage =
        item(MenuHelp, QStringLiteral("MenuHelpHomePage"), QStringLiteral("访问作者的技术主页"));
    MenuHelp->addSeparator();
    MenuHelpAbout =
        pending(MenuHelp, QStringLiteral("MenuHelpAbout"), QStringLiteral("关于岚舟随记..."));

    // The menu is handed over only once it is complete, so the bar receives every submenu and item
    // built above.
    MainMenuBar->SetMenu(MainMenu);
}

void TFormMain::CreateTrayIcon() {
    // The popup menu is owned by the window, not by the icon, since a QSystemTrayIcon does not
    // take ownership of its context menu.
    PopupMenuTray = new QMenu(this);
    PopupMenuTray->setObjectName(QStringLiteral("PopupMenuTray"));
    PopupMenuTrayShowWindow = item(PopupMenuTray, QStringLiteral("PopupMenuTrayShowWindow"),
                                   QStringLiteral("打开岚舟随记"));
    PopupMenuTrayHideWindow = item(PopupMenuTray, QStringLiteral("PopupMenuTrayHideWindow"),
                                   QStringLiteral("隐藏岚舟随记"));
    PopupMenuTray->addSeparator();
    PopupMenuTrayExit =
        item(PopupMenuTray, QStringLiteral("PopupMenuTrayExit"), QStringLiteral("退出岚舟随记"));

    // The icon is copied from whatever pixmap ImageIcon holds at this call. A new QSystemTrayIcon
    // starts hidden.
    TrayIcon = new QSystemTrayIcon(QIcon(ImageIcon->pixmap()), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    // The tooltip is a copy of the title at this moment; a later change of the window title does
    // not reach it here.
    TrayIcon->setToolTip(windowTitle());
    TrayIcon->setContextMenu(PopupMenuTray);
}

} // namespace core
