/*
 * Builds the three menus the form owns: the main menu handed to the custom menu bar, the context
 * popup, and the tray menu. Small helpers append named actions, checkable actions, disabled
 * actions and named submenus. The popup's actions are also stored in PopupMenuItems by PopupItem
 * value, so code can reach an entry through c.item without knowing its position in the menu.
 * CreateMainMenu must run after c.MainMenuBar exists, because it ends by calling SetMenu on it.
 */
#include "core/form_main.h"

#include "controls/menu_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>

namespace core {

namespace {

// Appends an action with the given caption to the menu and names it, so it can be found by object
// name.
QAction* item(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// An item that flips its own check mark before its handler runs.
QAction* autoCheck(QMenu* menu, const QString& name, const QString& caption, bool checked) {
    QAction* action = item(menu, name, caption);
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

// addMenu makes a named submenu that the parent menu owns; its menuAction is the entry that stands
// for it in the parent.
QMenu* submenu(QMenu* mainMenu, const QString& name, const QString& caption) {
    QMenu* menu = mainMenu->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

void TFormMain::CreateMainMenu() {
    MainControls& c = m_controls;
    // Parenting to the form ties the menu's lifetime to the window.
    c.MainMenu = new QMenu(this);
    c.MainMenu->setObjectName(QStringLiteral("MainMenu"));

    // The ampersand marks the next letter as the keyboard mnemonic.
    c.MenuFile = submenu(c.MainMenu, QStringLiteral("MenuFile"), QStringLiteral("文件 &File"));
    c.MenuFileBatchOutputCorvel = item(c.MenuFile, QStringLiteral("MenuFileBatchOutputCorvel"),
                                       QStringLiteral("导出表格中的数据到Excel文件..."));
    c.MenuFileBatchInputCorvel = item(c.MenuFile, QStringLiteral("MenuFileBatchInputCorvel"),
                                      QStringLiteral("导入Excel文件数据到信息管理..."));
    c.MenuFile->addSeparator();
    c.MenuFileBatchInputDiary = item(c.MenuFile, QStringLiteral("MenuFileBatchInputDiary"),
                                     QStringLiteral("导入电子日记..."));
    c.MenuFileBatchOutputDiary = item(c.MenuFile, QStringLiteral("MenuFileBatchOutputDiary"),
                                      QStringLiteral("导出电子日记..."));
    c.MenuFileBatchInputArticle = item(c.MenuFile, QStringLiteral("MenuFileBatchInputArticle"),
                                       QStringLiteral("导入文档资料..."));
    c.MenuFileBatchOutputArticle = item(c.MenuFile, QStringLiteral("MenuFileBatchOutputArticle"),
                                        QStringLiteral("导出文档资料..."));
    c.MenuFileBatchInputDiaryNote = item(c.MenuFile, QStringLiteral("MenuFileBatchInputDiaryNote"),
                                         QStringLiteral("导入日记备注..."));
    c.MenuFile->addSeparator();
    c.MenuFilePrint =
        item(c.MenuFile, QStringLiteral("MenuFilePrint"), QStringLiteral("打印输出..."));
    c.MenuFile->addSeparator();
    c.MenuFileExit =
        item(c.MenuFile, QStringLiteral("MenuFileExit"), QStringLiteral("关闭岚舟随记"));

    c.MenuView = submenu(c.MainMenu, QStringLiteral("MenuView"), QStringLiteral("视图 &View"));
    // All four panel toggles start checked, matching the panels being visible when the form is
    // first built.
    c.MenuViewToolsBar = autoCheck(c.MenuView, QStringLiteral("MenuViewToolsBar"),
                                   QStringLiteral("常用工具面板"), true);
    c.MenuViewFormatBar = autoCheck(c.MenuView, QStringLiteral("MenuViewFormatBar"),
                                    QStringLiteral("格式工具面板"), true);
    c.MenuViewStatusBar = autoCheck(c.MenuView, QStringLiteral("MenuViewStatusBar"),
                                    QStringLiteral("状态信息面板"), true);
    c.MenuViewNavigator = autoCheck(c.MenuView, QStringLiteral("MenuViewNavigator"),
                                    QStringLiteral("功能导航面板"), true);
    c.MenuView->addSeparator();
    c.MenuViewCorvel =
        autoCheck(c.MenuView, QStringLiteral("MenuViewCorvel"), QStringLiteral("信息管理"), true);
    c.MenuViewDiary =
        autoCheck(c.MenuView, QStringLiteral("MenuViewDiary"), QStringLiteral("电子日记"), false);
    c.MenuViewArticle =
        autoCheck(c.MenuView, QStringLiteral("MenuViewArticle"), QStringLiteral("文档资料"), false);
    // A QActionGroup is exclusive by default, so these three checkable items act as radio items,
    // and checking one clears the other two; Corvel is the one checked at start.
    auto* sections = new QActionGroup(this);
    for (QAction* radio : {c.MenuViewCorvel, c.MenuViewDiary, c.MenuViewArticle})
        sections->addAction(radio);

    c.MenuTools = submenu(c.MainMenu, QStringLiteral("MenuTools"), QStringLiteral("工具 &Tools"));
    // Shown but disabled, so it cannot be triggered.
    c.MenuToolsSearch = pending(c.MenuTools, QStringLiteral("MenuToolsSearch"),
                                QStringLiteral("从当前节点开始查找..."));
    c.MenuTools->addSeparator();
    c.MenuToolsChangePassword = item(c.MenuTools, QStringLiteral("MenuToolsChangePassword"),
                                     QStringLiteral("修改登录密码..."));
    c.MenuTools->addSeparator();
    c.MenuToolsDesktop =
        item(c.MenuTools, QStringLiteral("MenuToolsDesktop"), QStringLiteral("桌面快捷方式"));

    c.MenuSetting =
        submenu(c.MainMenu, QStringLiteral("MenuSetting"), QStringLiteral("个性设置 &Setting"));
    c.MenuToolsStatusBarFontColor =
        item(c.MenuSetting, QStringLiteral("MenuToolsStatusBarFontColor"),
             QStringLiteral("状态条字体颜色..."));
    c.MenuToolsStatusBarColor = item(c.MenuSetting, QStringLiteral("MenuToolsStatusBarColor"),
                                     QStringLiteral("状态条背景颜色..."));
    c.MenuToolsPanelEditColor = item(c.MenuSetting, QStringLiteral("MenuToolsPanelEditColor"),
                                     QStringLiteral("编辑面板背景颜色..."));
    c.MenuToolsTitleFontColor = item(c.MenuSetting, QStringLiteral("MenuToolsTitleFontColor"),
                                     QStringLiteral("窗口标题字体颜色..."));
    c.MenuSetting->addSeparator();
    // The starting check states here are defaults: minimise lock off, quit warning on, tool bar at
    // bottom off, auto expand on, button sound on.
    c.MenuToolsMinLock = autoCheck(c.MenuSetting, QStringLiteral("MenuToolsMinLock"),
                                   QStringLiteral("最小化锁定"), false);
    c.MenuToolsQuitWarning = autoCheck(c.MenuSetting, QStringLiteral("MenuToolsQuitWarning"),
                                       QStringLiteral("退出时提示"), true);
    c.MenuToolsToolsBarBottom = autoCheck(c.MenuSetting, QStringLiteral("MenuToolsToolsBarBottom"),
                                          QStringLiteral("工具条在底部"), false);
    c.MenuToolsAutoExpand = autoCheck(c.MenuSetting, QStringLiteral("MenuToolsAutoExpand"),
                                      QStringLiteral("目录自动展开"), true);
    c.MenuToolsSoundEnable = autoCheck(c.MenuSetting, QStringLiteral("MenuToolsSoundEnable"),
                                       QStringLiteral("开启按钮音效"), true);

    c.MenuHelp = submenu(c.MainMenu, QStringLiteral("MenuHelp"), QStringLiteral("帮助 &Help"));
    c.MenuHelpContent =
        item(c.MenuHelp, QStringLiteral("MenuHelpContent"), QStringLiteral("帮助目录及许可协议"));
    // Binds F1 to this item.
    c.MenuHelpContent->setShortcut(Qt::Key_F1);
    c.MenuHelp->addSeparator();
    c.MenuHelpEmailto =
        item(c.MenuHelp, QStringLiteral("MenuHelpEmailto"), QStringLiteral("给作者发送电子邮件"));
    c.MenuHelpHomePage =
        item(c.MenuHelp, QStringLiteral("MenuHelpHomePage"), QStringLiteral("访问作者的技术主页"));
    c.MenuHelp->addSeparator();
    c.MenuHelpAbout =
        item(c.MenuHelp, QStringLiteral("MenuHelpAbout"), QStringLiteral("关于岚舟随记..."));

    // Passes the finished menu to the custom bar, which needs c.MainMenuBar to exist before this
    // call.
    c.MainMenuBar->SetMenu(c.MainMenu);
}

void TFormMain::CreatePopupMenu() {
    MainControls& c = m_controls;
    c.PopupMenu = new QMenu(this);
    c.PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QMenu* menu = c.PopupMenu;
    struct Entry {
        PopupItem item;
        const char* name;
        const char* caption;
    };
    // Each action is stored at the slot of its PopupItem value, so a slot's position in the table
    // does not depend on where the entry sits in the menu.
    auto add = [&](std::initializer_list<Entry> entries) {
        for (const Entry& e : entries)
            c.PopupMenuItems[size_t(e.item)] =
                item(menu, QString::fromLatin1(e.name), QString::fromUtf8(e.caption));
    };
    add({{PopupItem::ViewFile, "PopupMenuViewFile", "文档查看...&"},
         {PopupItem::Download, "PopupMenuDownload", "文档下载...&"},
         {PopupItem::UpdateFile, "PopupMenuUpdateFile", "文件更新...&"}});
    // The separators get object names too, so they can be found by name like the items around
    // them.
    menu->addSeparator()->setObjectName(QStringLiteral("N11"));
    add({{PopupItem::CopyRow, "PopupMenuCopyRow", "复制记录&"},
         {PopupItem::CutRow, "PopupMenuCutRow", "剪切记录&"},
         {PopupItem::PasteRow, "PopupMenuPasteRow", "粘贴记录&"},
         {PopupItem::DeleteRow, "PopupMenuDeleteRow", "删除记录&"}});
    menu->addSeparator()->setObjectName(QStringLiteral("N09"));
    add({{PopupItem::AddDiary, "PopupMenuAddDiary", "添加日记&"},
         {PopupItem::AddDiaryNote, "PopupMenuAddDiaryNote", "添加备注&"}});
    QMenu* weather =
        submenu(menu, QStringLiteral("PopupMenuSetWeatherMenu"), QStringLiteral("设置天气&"));
    // The weather submenu goes into the table through its menuAction, so it sits in the table like
    // any plain entry.
    c.PopupMenuItems[size_t(PopupItem::SetWeather)] = weather->menuAction();
    weather->menuAction()->setObjectName(QStringLiteral("PopupMenuSetWeather"));
    // The four weather items are checkable but not grouped, so nothing here keeps them exclusive,
    // and all start unchecked.
    c.PopupMenuSunny =
        autoCheck(weather, QStringLiteral("PopupMenuSunny"), QStringLiteral("晴&"), false);
    c.PopupMenuCloudy =
        autoCheck(weather, QStringLiteral("PopupMenuCloudy"), QStringLiteral("阴&"), false);
    c.PopupMenuRainy =
        autoCheck(weather, QStringLiteral("PopupMenuRainy"), QStringLiteral("雨&"), false);
    c.PopupMenuSnowy =
        autoCheck(weather, QStringLiteral("PopupMenuSnowy"), QStringLiteral("雪&"), false);
    add({{PopupItem::AddArticle, "PopupMenuAddArticle", "添加子级&"},
         {PopupItem::AddArticleNeighbour, "PopupMenuAddArticleNeighbour", "添加同级&"},
         {PopupItem::AddNode, "PopupMenuAddNode", "添加&"},
         {PopupItem::CutNode, "PopupMenuCutNode", "剪切&"},
         {PopupItem::PasteNode, "PopupMenuPasteNode", "粘贴&"},
         {PopupItem::DeleteNode, "PopupMenuDeleteNode", "删除&"},
         {PopupItem::RefreshNode, "PopupMenuRefreshNode", "刷新节点&"}});
    menu->addSeparator()->setObjectName(QStringLiteral("N08"));
    add({{PopupItem::PlanFinished, "PopupMenuPlanFinished", "已经完成&"},
         {PopupItem::PlanAssigned, "PopupMenuPlanAssigned", "指派人员&"}});
    // PlanFinished is added as a plain item and then made checkable through its table slot.
    c.item(PopupItem::PlanFinished)->setCheckable(true);
    menu->addSeparator()->setObjectName(QStringLiteral("N06"));
    add({{PopupItem::Application, "PopupMenuApplication", "物料申领&"},
         {PopupItem::Approve, "PopupMenuApprove", "批准申领&"},
         {PopupItem::Reject, "PopupMenuReject", "驳回申领&"},
         {PopupItem::Complete, "PopupMenuComplete", "出库确认&"}});
    menu->addSeparator()->setObjectName(QStringLiteral("N02"));
    add({{PopupItem::Undo, "PopupMenuUndo", "撤销"},
         {PopupItem::Redo, "PopupMenuRedo", "重做"},
         {PopupItem::Copy, "PopupMenuCopy", "复制"},
         {PopupItem::Cut, "PopupMenuCut", "剪切"},
         {PopupItem::Paste, "PopupMenuPaste", "粘贴"},
         {PopupItem::SelectAll, "PopupMenuSelectAll", "全选"},
         {PopupItem::Replace, "PopupMenuReplace", "查找替换&"}});
    QMenu* insert = submenu(menu, QStringLiteral("PopupMenuInsertMenu"), QStringLiteral("插入&"));
    // The insert submenu is created empty here; only its entry goes into the table.
    c.PopupMenuItems[size_t(PopupItem::Insert)] = insert->menuAction();
    insert->menuAction()->setObjectName(QStringLiteral("PopupMenuInsert"));
    add({{PopupItem::SetTitle, "PopupMenuSetTitle", "设为标题&"}});
    menu->addSeparator()->setObjectName(QStringLiteral("N05"));
    add({{PopupItem::UploadDirectory, "PopupMenuUploadDirectory", "上传目录...&"},
         {PopupItem::UploadFiles, "PopupMenuUploadFiles", "上传文件...&"},
         {PopupItem::FolderPropertise, "PopupMenuFolderPropertise", "目录属性...&"}});
}

void TFormMain::CreateTrayMenu() {
    MainControls& c = m_controls;
    // The tray menu also has the form as parent, so it is freed with the window.
    c.PopupMenuTray = new QMenu(this);
    c.PopupMenuTray->setObjectName(QStringLiteral("PopupMenuTray"));
    c.PopupMenuTrayShowWindow = item(c.PopupMenuTray, QStringLiteral("PopupMenuTrayShowWindow"),
                                     QStringLiteral("打开岚舟随记"));
    c.PopupMenuTrayHideWindow = item(c.PopupMenuTray, QStringLiteral("PopupMenuTrayHideWindow"),
                                     QStringLiteral("隐藏岚舟随记"));
    // The separator sets the exit item apart from the show and hide items.
    c.PopupMenuTray->addSeparator();
    c.PopupMenuTrayExit =
        item(c.PopupMenuTray, QStringLiteral("PopupMenuTrayExit"), QStringLiteral("退出岚舟随记"));
}

} // namespace core
