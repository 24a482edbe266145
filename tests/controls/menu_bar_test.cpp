/*
 * Tests TMenuBar, a bar that takes the top-level submenus of a QMenu given to SetMenu as its own
 * items. The fixture builds a menu of five titled submenus, one holding an action with an F1
 * shortcut. It places the bar in a frameless Window that records every key reaching it, so tests
 * can tell whether the bar kept a key. Binding, rebinding, unbinding and deleting the menu each
 * change the bar's items. The menu's shortcuts work through the bar only while that menu is bound.
 */
#include "controls/menu_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using controls::TMenuBar;

namespace {

// The titles keep their & markers; the bar's captions are compared with them unchanged.
const QStringList kTitles = {QStringLiteral("文件 &File"), QStringLiteral("视图 &View"),
                             QStringLiteral("工具 &Tools"), QStringLiteral("个性设置 &Setting"),
                             QStringLiteral("帮助 &Help")};

// A frameless window holding the bar, noting every key that reaches it.
class Window : public QWidget {
public:
    // Keys the bar does not handle propagate to its parent and are collected here.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu = new QMenu(&window);
        for (const QString& title : kTitles)
            submenus << menu->addMenu(title);
        submenus[0]->addAction(QStringLiteral("打印输出..."));
        help = submenus[4]->addAction(QStringLiteral("帮助目录及许可协议"));
        help->setShortcut(Qt::Key_F1);

        window.setWindowFlag(Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(&window);
        bar = new TMenuBar(&window);
        layout->addWidget(bar);
        layout->addStretch();
        window.resize(500, 200);
        window.show();
        window.activateWindow();
        // The key tests need an active window, so setup stops if activation never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QStringList captions() const {
        QStringList result;
        for (QAction* item : bar->actions())
            result << item->text();
        return result;
    }

    Window window;
    QMenu* menu = nullptr;
    QList<QMenu*> submenus;
    QAction* help = nullptr;
    TMenuBar* bar = nullptr;
};

} // namespace

TEST_F(MenuBarTest, ShowsTheTopLevelItemsInOrder) {
    bar->SetMenu(menu);
    EXPECT_EQ(bar->Menu(), menu);
    EXPECT_EQ(captions(), kTitles);
    // Each item starts right of the previous item's right edge, so the items run left to right in
    // menu order without overlapping.
    for (int i = 1; i < kTitles.size(); ++i)
        EXPECT_GT(bar->actionGeometry(bar->actions()[i]).left(),
                  bar->actionGeometry(bar->actions()[i - 1]).right());

    // Binding the same menu again must keep the very same action pointers, not rebuild them.
    const QList<QAction*> before = bar->actions();
    bar->SetMenu(menu);
    EXPECT_EQ(bar->actions(), before);
}

TEST_F(MenuBarTest, UnbindingLeavesAnEmptyBar) {
    bar->SetMenu(menu);
    bar->SetMenu(nullptr);
    EXPECT_TRUE(bar->actions().isEmpty());
    EXPECT_EQ(bar->Menu(), nullptr);
}

// Deleting the bound menu empties the bar and resets Menu() to null, with no SetMenu call.
TEST_F(MenuBarTest, DeletedMenuLeavesAnEmptyBar) {
    bar->SetMenu(menu);
    delete menu;
    EXPECT_TRUE(bar->actions().isEmpty());
    EXPECT_EQ(bar->Menu(), nullptr);
}

TEST_F(MenuBarTest, RebindingShowsTheNewMenuOnly) {
    bar->SetMenu(menu);
    QMenu other;
    other.addMenu(QStringLiteral("其他"));
    bar->SetMenu(&other);
    EXPECT_EQ(captions(), QStringList({QStringLiteral("其他")}));
    bar->SetMenu(nullptr);
}

TEST_F(MenuBarTest, ClickOpensTheItemsSubmenu) {
    bar->SetMenu(menu);
    // Lets the layout run after binding, so actionGeometry returns the item's real place.
    QCoreApplication::processEvents(); // the window lays the bar out anew
    const QRect file = bar->actionGeometry(bar->actions()[0]);
    QTest::mouseClick(bar, Qt::LeftButton, {}, file.center());
    // The submenu pops up asynchronously, so the check waits up to 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return submenus[0]->isVisible(); }, 1000));
    EXPECT_FALSE(submenus[1]->isVisible());
    submenus[0]->close();
}

TEST_F(MenuBarTest, ShortcutOfTheMenuRunsItsCommandAndIsNotPassedOn) {
    bar->SetMenu(menu);
    QSignalSpy triggered(help, &QAction::triggered);
    bar->setFocus();
    // F1 matches the bound menu's shortcut and is consumed, so the window never sees it. F5
    // matches nothing and passes on to the window.
    QTest::keyClick(bar, Qt::Key_F1);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(window.keys.contains(Qt::Key_F1));

    QTest::keyClick(bar, Qt::Key_F5);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(window.keys.contains(Qt::Key_F5));
}

TEST_F(MenuBarTest, ShortcutsLeaveWithTheMenu) {
    bar->SetMenu(menu);
    bar->SetMenu(nullptr);
    QSignalSpy triggered(help, &QAction::triggered);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_F1);
    EXPECT_EQ(triggered.count(), 0);
}
