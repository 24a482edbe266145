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
    for (const Case& c :
         {Case{f.MenuViewToolsBar, f.PanelToolsBar}, Case{f.MenuViewFormatBar, f.PanelFormatBar},
          Case{f.MenuViewStatusBar, f.PanelStatusBar}, Case{f.MenuViewNavigator, f.TabBar}}) {
        c.item->trigger();
        EXPECT_FALSE(c.item->isChecked());
        EXPECT_TRUE(c.bar->isHidden()) << c.item->text().toStdString();
        c.item->trigger();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_FALSE(c.bar->isHidden()) << c.item->text().toStdString();
    }
}

TEST_F(ViewCommandsTest, TheNavigatorButtonFlipsTheNavigatorItem) {
    QTest::qWait(1);
    const int workWidth = form().PanelWork->width();
    QTest::mouseClick(form().BtnViewTree, Qt::LeftButton);
    EXPECT_FALSE(form().MenuViewNavigator->isChecked());
    EXPECT_FALSE(form().TabBar->isVisible());
    QTest::qWait(1);
    EXPECT_GT(form().PanelWork->width(), workWidth) << "the work area takes the room";
    QTest::mouseClick(form().BtnViewTree, Qt::LeftButton);
    EXPECT_TRUE(form().MenuViewNavigator->isChecked());
    EXPECT_TRUE(form().TabBar->isVisible());
}

TEST_F(ViewCommandsTest, TheToolBarGoesToTheBottomAndBack) {
    form().MenuToolsToolsBarBottom->trigger();
    QTest::qWait(1);
    const QRect bar = form().PanelToolsBar->geometry();
    EXPECT_GT(bar.top(), form().PanelMain->geometry().bottom());
    EXPECT_EQ(bar.bottom() + 1, form().PanelStatusBar->geometry().top());
    form().MenuToolsToolsBarBottom->trigger();
    QTest::qWait(1);
    EXPECT_LT(form().PanelToolsBar->geometry().bottom(), form().PanelMain->geometry().top());
}

TEST_F(ViewCommandsTest, AutoExpandAndSoundReachEveryTreeAndButton) {
    form().MenuToolsAutoExpand->trigger();
    for (auto* tree : {form().TreeCorvel, form().TreeDiary, form().TreeArticle})
        EXPECT_FALSE(tree->autoExpand());
    form().MenuToolsSoundEnable->trigger();
    const auto buttons = form().findChildren<controls::TKvxDynaButon*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (auto* button : buttons)
        EXPECT_FALSE(button->SoundEnable());
    form().MenuToolsSoundEnable->trigger();
    for (auto* button : buttons)
        EXPECT_TRUE(button->SoundEnable());
}

TEST_F(ViewCommandsTest, TheColourDialogStartsFromTheColourLastChosen) {
    dialogs.answer(QColor(12, 34, 56));
    form().MenuToolsStatusBarColor->trigger();
    form().MenuToolsPanelEditColor->trigger(); // cancelled
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("colour"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("#000000"));
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("#0c2238"));
    EXPECT_EQ(form().StatusBar->palette().color(QPalette::Window), QColor(12, 34, 56));
    EXPECT_EQ(form().PanelEdit->palette().color(QPalette::Window), QColor(217, 218, 187));
}

} // namespace
