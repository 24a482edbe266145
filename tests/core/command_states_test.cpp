/*
 * Drives the real main window, filled with sample data, to check popup behaviour on the TreeCorvel
 * tree. A right click on a node whose menu would be empty must open nothing and grab nothing, so
 * the next left click, sent to the window as a real one would be, selects the clicked node. A
 * right click on a node with items then shows the menu.
 */
#include "core/command_states.h"

#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

class CommandStatesTest : public FilledWindowFixture {
protected:
    void SetUp() override { openFilled(&fillSampleData); }

    DCTree* corvel() { return controls().TreeCorvel; }

    // A left click on `node` as the windowing system delivers it: to the
    // window, where an open popup takes it first.
    void clickThroughTheWindow(TreeNode* node) {
        QWidget* viewport = corvel()->viewport();
        QWidget* window = viewport->window();
        // The node's centre is mapped from viewport to window coordinates because the click goes
        // to the window handle, where an open popup would see it first.
        const QPoint at = viewport->mapTo(window, corvel()->visualItemRect(node).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }
};

TEST_F(CommandStatesTest, AMenuWithNothingToOfferStaysShutAndTheNextClickSelects) {
    TreeNode* month = select(corvel(), kFinance + "本月账目");
    TreeNode* daily = nodeAt(corvel(), kFinance + "日常收支");
    ASSERT_EQ(month->imageIndex(), nkMoneyMonth);
    ASSERT_EQ(daily->imageIndex(), nkMoneyRoot);

    // The month node offers no items, so neither the menu nor any other popup may be shown.
    rightClickNode(corvel(), month);
    EXPECT_FALSE(controls().PopupMenu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    clickThroughTheWindow(daily);
    EXPECT_EQ(corvel()->selectedNode(), daily);
    EXPECT_EQ(workspace().FCurrentNode.get(), daily);

    rightClickNode(corvel(), daily);
    EXPECT_TRUE(controls().PopupMenu->isVisible());
    EXPECT_TRUE(controls().item(PopupItem::AddNode)->isVisible());
    EXPECT_TRUE(controls().item(PopupItem::RefreshNode)->isVisible());
    // Closes the menu opened above before the test ends.
    controls().PopupMenu->hide();
}

} // namespace
