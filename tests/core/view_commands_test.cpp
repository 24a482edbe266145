/*
 * Drives the view and tools menu items of the main window and checks their effect on the widgets
 * they control: bar visibility, the navigator button, the tool bar's place, tree expansion, button
 * sounds and the colour dialog's starting colour.
 */
#include "core/view_commands.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ViewCommandsTest = MainWindowFixture;

TEST_F(ViewCommandsTest, TheBarItemsShowAndHideTheirBars) {
    core::TFormMain& f = form();
    struct Case {
        QAction* item;
        QWidget* bar;
    };
    // Each item starts checked with its bar shown. One trigger hides the bar and a second shows it
    // again.
    for (const Case& c : {Case{controls().MenuViewToolsBar, controls().PanelToolsBar},
                          Case{controls().MenuViewFormatBar, controls().PanelFormatBar},
                          Case{controls().MenuViewStatusBar, controls().PanelStatusBar},
                          Case{controls().MenuViewNavigator, controls().TabBar}}) {
        c.item->trigger();
        EXPECT_FALSE(c.item->isChecked());
        EXPECT_TRUE(c.bar->isHidden()) << c.item->text().toStdString();
        c.item->trigger();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_FALSE(c.bar->isHidden()) << c.item->text().toStdString();
    }
}

TEST_F(ViewCommandsTest, TheNavigatorButtonFlipsTheNavigatorItem) {
    // The wait lets the layout settle, so the work area's width is measured after layout.
    QTest::qWait(1);
    const int workWidth = controls().PanelWork->width();
    // The button and the navigator menu item move together: one click unchecks the item and hides
    // the tab bar.
    QTest::mouseClick(controls().BtnViewTree, Qt::LeftButton);
    EXPECT_FALSE(controls().MenuViewNavigator->isChecked());
    EXPECT_FALSE(controls().TabBar->isVisible());
    QTest::qWait(1);
    EXPECT_GT(controls().PanelWork->width(), workWidth) << "the work area takes the room";
    QTest::mouseClick(controls().BtnViewTree, Qt::LeftButton);
    EXPECT_TRUE(controls().MenuViewNavigator->isChecked());
    EXPECT_TRUE(controls().TabBar->isVisible());
}

TEST_F(ViewCommandsTest, TheToolBarGoesToTheBottomAndBack) {
    controls().MenuToolsToolsBarBottom->trigger();
    QTest::qWait(1);
    const QRect bar = controls().PanelToolsBar->geometry();
    // At the bottom, the tool bar lies below the main panel and touches the status bar, its last
    // row one pixel above the status bar's first.
    EXPECT_GT(bar.top(), controls().PanelMain->geometry().bottom());
    EXPECT_EQ(bar.bottom() + 1, controls().PanelStatusBar->geometry().top());
    controls().MenuToolsToolsBarBottom->trigger();
    QTest::qWait(1);
    EXPECT_LT(controls().PanelToolsBar->geometry().bottom(),
              controls().PanelMain->geometry().top());
}

TEST_F(ViewCommandsTest, AutoExpandAndSoundReachEveryTreeAndButton) {
    controls().MenuToolsAutoExpand->trigger();
    for (auto* tree : {controls().TreeCorvel, controls().TreeDiary, controls().TreeArticle})
        EXPECT_FALSE(tree->autoExpand());
    // Sound is checked on every button the window owns: off after one trigger and on again after
    // the second.
    controls().MenuToolsSoundEnable->trigger();
    const auto buttons = form().findChildren<controls::TKvxDynaButon*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (auto* button : buttons)
        EXPECT_FALSE(button->SoundEnable());
    controls().MenuToolsSoundEnable->trigger();
    for (auto* button : buttons)
        EXPECT_TRUE(button->SoundEnable());
}

TEST_F(ViewCommandsTest, TheColourDialogStartsFromTheColourLastChosen) {
    // One answer serves two dialogs, so the second has none left and is cancelled. Each dialog's
    // text is its starting colour: #000000 for the black status bar fill, then #0c2238, which is
    // (12, 34, 56) in hex, the colour just chosen for the other item.
    dialogs.answer(QColor(12, 34, 56));
    controls().MenuToolsStatusBarColor->trigger();
    controls().MenuToolsPanelEditColor->trigger(); // cancelled
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("colour"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("#000000"));
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("#0c2238"));
    EXPECT_EQ(controls().StatusBar->palette().color(QPalette::Window), QColor(12, 34, 56));
    EXPECT_EQ(controls().PanelEdit->palette().color(QPalette::Window), QColor(217, 218, 187));
}

} // namespace
