/*
 * Drives the main window's section tab bar through mouse clicks, menu actions and arrow keys, and
 * checks what each switch of section does. The fixture records the bar's OnChanging and OnChange
 * signals in events, so tests can assert that both fire, in that order, for a switch.
 * checkedSectionItems reports which of the three view menu actions are checked, which shows
 * whether the menu follows the active section. Other checks look at the selected tree node, the
 * workspace's current node, the work panel, the calendar date and rows in the data file.
 */
#include "core/section_bar_events.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/node_kind.h"
#include "core/view_dispatch.h"
#include "platform/locale.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::widgets::TreeNode;

namespace {

class SectionBarEventsTest : public MainWindowFixture {
protected:
    // The connections are made after the base SetUp, so any signals fired while the window was
    // being built are not recorded.
    void SetUp() override {
        MainWindowFixture::SetUp();
        core::TFormMain& f = form();
        QObject::connect(f.controls().TabBar, &controls::TQelTabBar::OnChanging, &f,
                         [this](bool&) { events << QStringLiteral("changing"); });
        QObject::connect(f.controls().TabBar, &controls::TQelTabBar::OnChange, &f,
                         [this] { events << QStringLiteral("change"); });
    }

    // Clicks the centre of the section's tab rectangle, so the switch goes through the bar's own
    // mouse handling instead of a direct call.
    void clickTab(controls::TQelTabSection* section) {
        const QRect tab = controls().TabBar->TabRect(section->TabIndex());
        QTest::mouseClick(controls().TabBar, Qt::LeftButton, {}, tab.center());
    }

    QStringList checkedSectionItems() {
        QStringList out;
        // The actions are checked in a fixed order, so the result lists the checked texts in that
        // order; the tests expect exactly one.
        for (QAction* item :
             {controls().MenuViewCorvel, controls().MenuViewDiary, controls().MenuViewArticle})
            if (item->isChecked())
                out << item->text();
        return out;
    }

    // Signal names in arrival order; tests clear it before the step they want to check.
    QStringList events;
};

TEST_F(SectionBarEventsTest, OpensOnInformationManagementWithItsViewShown) {
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarCorvel);
    EXPECT_EQ(checkedSectionItems(), QStringList{"信息管理"});
    ASSERT_NE(controls().TreeCorvel->selectedNode(), nullptr);
    EXPECT_EQ(form().workspace().FCurrentNode.get(), controls().TreeCorvel->selectedNode());
}

TEST_F(SectionBarEventsTest, AnEmptyTreeAddsTodaysEntryOrADocument) {
    // A pending cut is set before the switch, so the test can show that leaving the section clears
    // it.
    workspace().FCutNode = controls().TreeCorvel->selectedNode();
    clickTab(controls().TabBarDiary);
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarDiary);
    EXPECT_EQ(events, (QStringList{"changing", "change"}));
    EXPECT_TRUE(workspace().FCutNode.isNull()) << "a pending cut is forgotten";
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});
    TreeNode* day = controls().TreeDiary->selectedNode();
    ASSERT_NE(day, nullptr);
    // The new entry's data is today's date as platform::shortDate formats it, and its seeded text
    // is shown in the document panel.
    EXPECT_EQ(day->dataText(), platform::shortDate(QDate::currentDate()));
    EXPECT_EQ(controls().PanelWork->currentWidget(), controls().PanelDocument);
    EXPECT_TRUE(controls().RichViewEdit->toPlainText().contains(QStringLiteral("【天气：晴】")));

    // Cleared so that the second switch's events are counted on their own.
    events.clear();
    controls().MenuViewArticle->trigger();
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarArticle);
    EXPECT_EQ(events, (QStringList{"changing", "change"}));
    EXPECT_EQ(checkedSectionItems(), QStringList{"文档资料"});
    TreeNode* document = controls().TreeArticle->selectedNode();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->text(), QStringLiteral("新文档"));
    EXPECT_EQ(controls().PanelWork->currentWidget(), controls().PanelDocument);

    // The day's seeded text reached its row when the section was left.
    platform::db::Query& q = workspace().rsTemp;
    // Querying through the workspace's rsTemp checks the data file itself: one diary row and a
    // top-level article, shown by ParentID "0".
    q.close();
    q.setSql(QStringLiteral("Select Count(*) As n From my_diary_tesmora"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 1);
    q.close();
    q.setSql(QStringLiteral("Select ParentID From my_article"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("ParentID")).asString(), QStringLiteral("0"));
}

TEST_F(SectionBarEventsTest, ASelectedNodeShowsItsViewInstead) {
    // A diary node is selected in advance and the information tree's node is made current through
    // TreeChange, so the switch must show the existing node instead of adding a new entry.
    TreeNode* day = controls().TreeDiary->addChild(nullptr, QStringLiteral("15日 星期三"),
                                                   QStringLiteral("2024-05-15"));
    day->setImageIndex(core::nkDiarySunny);
    controls().TreeDiary->setSelectedNode(day);
    TreeNode* corvel = controls().TreeCorvel->selectedNode();
    form().viewDispatch().TreeChange(controls().TreeCorvel, corvel);

    controls().MenuViewDiary->trigger();
    EXPECT_EQ(form().workspace().FCurrentNode.get(), day);
    EXPECT_FALSE(events.contains(QStringLiteral("add diary")));
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});
}

TEST_F(SectionBarEventsTest, InformationManagementReturnsToTodayAndItsTree) {
    controls().MenuViewDiary->trigger();
    // A date away from today, so that the switch back can be seen to reset the calendar.
    controls().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    events.clear();

    clickTab(controls().TabBarCorvel);
    EXPECT_EQ(events, (QStringList{"changing", "change"}));
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), QDate::currentDate());
    EXPECT_EQ(form().workspace().FCurrentNode.get(), controls().TreeCorvel->selectedNode());
    EXPECT_EQ(checkedSectionItems(), QStringList{"信息管理"});
}

TEST_F(SectionBarEventsTest, TheActiveSectionFiresBothEventsAgainFromCode) {
    // Triggering the action of the section that is already active still fires both events and
    // resets the calendar, while the later click on that tab fires none.
    controls().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    controls().MenuViewCorvel->trigger();
    EXPECT_EQ(events, (QStringList{"changing", "change"}));
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), QDate::currentDate());

    // A click on the active tab is no change.
    events.clear();
    clickTab(controls().TabBarCorvel);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SectionBarEventsTest, KeysStepThroughTheSectionsAndTheMenuFollows) {
    controls().TabBar->setFocus();
    // Down goes from the information section to the diary section; Up returns, and a second Up
    // from the information section lands on the article section.
    QTest::keyClick(controls().TabBar, Qt::Key_Down);
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarDiary);
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});
    QTest::keyClick(controls().TabBar, Qt::Key_Up);
    QTest::keyClick(controls().TabBar, Qt::Key_Up);
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarArticle);
    EXPECT_EQ(checkedSectionItems(), QStringList{"文档资料"});
}

} // namespace
