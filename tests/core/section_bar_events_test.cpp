#include "core/section_bar_events.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/node_kind.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using platform::widgets::TreeNode;

namespace {

class SectionBarEventsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        core::TFormMain& f = form();
        QObject::connect(f.TabBar, &controls::TQelTabBar::OnChanging, &f,
                         [this](bool&) { events << QStringLiteral("changing"); });
        QObject::connect(f.TabBar, &controls::TQelTabBar::OnChange, &f,
                         [this] { events << QStringLiteral("change"); });
        auto& followers = f.sectionBarEvents().followers;
        followers.ForgetCutNode = [this] { events << QStringLiteral("forget cut"); };
        followers.PopupMenuAddDiaryClick = [this](QObject* sender) {
            EXPECT_EQ(sender, form().TabBar);
            events << QStringLiteral("add diary");
        };
        followers.PopupMenuAddArticleClick = [this](QObject* sender) {
            EXPECT_EQ(sender, form().TabBar);
            events << QStringLiteral("add article");
        };
    }

    void clickTab(controls::TQelTabSection* section) {
        const QRect tab = form().TabBar->TabRect(section->TabIndex());
        QTest::mouseClick(form().TabBar, Qt::LeftButton, {}, tab.center());
    }

    QStringList checkedSectionItems() {
        QStringList out;
        for (QAction* item : {form().MenuViewCorvel, form().MenuViewDiary, form().MenuViewArticle})
            if (item->isChecked())
                out << item->text();
        return out;
    }

    QStringList events;
};

TEST_F(SectionBarEventsTest, OpensOnInformationManagementWithItsViewShown) {
    EXPECT_EQ(form().TabBar->ActiveSection(), form().TabBarCorvel);
    EXPECT_EQ(checkedSectionItems(), QStringList{"信息管理"});
    ASSERT_NE(form().TreeCorvel->selectedNode(), nullptr);
    EXPECT_EQ(form().FCurrentNode.get(), form().TreeCorvel->selectedNode());
}

TEST_F(SectionBarEventsTest, AnEmptyTreeAddsTodaysEntryOrADocument) {
    clickTab(form().TabBarDiary);
    EXPECT_EQ(form().TabBar->ActiveSection(), form().TabBarDiary);
    EXPECT_EQ(events, (QStringList{"changing", "forget cut", "add diary", "change"}));
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});

    events.clear();
    form().MenuViewArticle->trigger();
    EXPECT_EQ(form().TabBar->ActiveSection(), form().TabBarArticle);
    EXPECT_EQ(events, (QStringList{"changing", "forget cut", "add article", "change"}));
    EXPECT_EQ(checkedSectionItems(), QStringList{"文档资料"});
}

TEST_F(SectionBarEventsTest, ASelectedNodeShowsItsViewInstead) {
    TreeNode* day = form().TreeDiary->addChild(nullptr, QStringLiteral("15日 星期三"),
                                               QStringLiteral("2024-05-15"));
    day->setImageIndex(core::nkDiarySunny);
    form().TreeDiary->setSelectedNode(day);
    TreeNode* corvel = form().TreeCorvel->selectedNode();
    form().viewDispatch().TreeChange(form().TreeCorvel, corvel);

    form().MenuViewDiary->trigger();
    EXPECT_EQ(form().FCurrentNode.get(), day);
    EXPECT_FALSE(events.contains(QStringLiteral("add diary")));
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});
}

TEST_F(SectionBarEventsTest, InformationManagementReturnsToTodayAndItsTree) {
    form().MenuViewDiary->trigger();
    form().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    events.clear();

    clickTab(form().TabBarCorvel);
    EXPECT_EQ(events, (QStringList{"changing", "forget cut", "change"}));
    EXPECT_EQ(form().CnCalendar->CalendarDate(), QDate::currentDate());
    EXPECT_EQ(form().FCurrentNode.get(), form().TreeCorvel->selectedNode());
    EXPECT_EQ(checkedSectionItems(), QStringList{"信息管理"});
}

TEST_F(SectionBarEventsTest, TheActiveSectionFiresBothEventsAgainFromCode) {
    form().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    form().MenuViewCorvel->trigger();
    EXPECT_EQ(events, (QStringList{"changing", "forget cut", "change"}));
    EXPECT_EQ(form().CnCalendar->CalendarDate(), QDate::currentDate());

    // A click on the active tab is no change.
    events.clear();
    clickTab(form().TabBarCorvel);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SectionBarEventsTest, KeysStepThroughTheSectionsAndTheMenuFollows) {
    form().TabBar->setFocus();
    QTest::keyClick(form().TabBar, Qt::Key_Down);
    EXPECT_EQ(form().TabBar->ActiveSection(), form().TabBarDiary);
    EXPECT_EQ(checkedSectionItems(), QStringList{"电子日记"});
    QTest::keyClick(form().TabBar, Qt::Key_Up);
    QTest::keyClick(form().TabBar, Qt::Key_Up);
    EXPECT_EQ(form().TabBar->ActiveSection(), form().TabBarArticle);
    EXPECT_EQ(checkedSectionItems(), QStringList{"文档资料"});
}

} // namespace
