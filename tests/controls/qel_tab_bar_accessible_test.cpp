/*
 * Drives the section bar through its accessibility interface, where the bar is a page-tab list
 * whose first children are one page tab per section, in tab order, followed by the section widgets
 * themselves. The fixture builds three captioned sections and logs the bar's OnChanging and
 * OnChange signals. It also lets a test veto a change through allowChange. Tests read roles,
 * names, states and screen rectangles from the interfaces, press tabs through their press action,
 * and then check the active section and the event log.
 */
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QSet>
#include <QTest>

using controls::TQelTabBar;
using controls::TQelTabSection;

namespace {

// Captions of the three sections in creation order; tests find tabs by these names.
const QStringList kCaptions = {QStringLiteral("信息管理"), QStringLiteral("电子日记"),
                               QStringLiteral("文档资料")};

// The section bar of the main window, seen from the accessibility bus.
class SectionBarAccessibility : public ::testing::Test {
protected:
    // The size and tab height match the main window's bar. The bar must be exposed before its
    // interface is queried so that rectangles and states are real, and selecting section 0 and
    // then clearing the log gives every test a known start with no events recorded.
    void SetUp() override {
        bar.resize(240, 339);
        bar.SetTabHeight(28);
        for (const QString& caption : kCaptions) {
            auto* section = new TQelTabSection(&bar, caption);
            section->setWidget(new QLabel(caption));
            sections << section;
        }
        // allow is an out parameter: the handler logs the request and then writes allowChange into
        // it, so setting allowChange false vetoes the next change while still recording it.
        QObject::connect(&bar, &TQelTabBar::OnChanging, [this](bool& allow) {
            log << QStringLiteral("changing");
            allow = allowChange;
        });
        QObject::connect(&bar, &TQelTabBar::OnChange, [this] { log << QStringLiteral("change"); });
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.SelectSection(sections[0]);
        log.clear();
        barInterface = QAccessible::queryAccessibleInterface(&bar);
        ASSERT_NE(barInterface, nullptr);
    }

    // Tabs come first among the bar's children, so child index equals tab index from 0 to the
    // section count minus one.
    QAccessibleInterface* tab(int index) const { return barInterface->child(index); }
    // Walks all children, section pages included, but only a page tab with exactly this name
    // matches; returns nullptr when none does.
    QAccessibleInterface* tabNamed(const QString& name) const {
        for (int i = 0; i < barInterface->childCount(); ++i) {
            QAccessibleInterface* child = barInterface->child(i);
            if (child->role() == QAccessible::PageTab && child->text(QAccessible::Name) == name)
                return child;
        }
        return nullptr;
    }
    // Fails the test when the tab offers no press action, so this helper cannot be used on a
    // disabled tab.
    void press(QAccessibleInterface* tab) {
        QAccessibleActionInterface* action = tab->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
    }
    // One selected flag per section, read from the tabs in tab order.
    QList<bool> selectedTabs() const {
        QList<bool> result;
        for (int i = 0; i < sections.size(); ++i)
            result << tab(i)->state().selected;
        return result;
    }

    TQelTabBar bar;
    QList<TQelTabSection*> sections;
    QAccessibleInterface* barInterface = nullptr;
    QStringList log;
    bool allowChange = true;
};

} // namespace

// Three sections give six children: tabs 0 to 2, then the three section widgets in an order the
// test does not fix, hence the set comparison. Asking twice for one index must give the same
// interface, and each tab's rect is TabRect moved to screen coordinates.
TEST_F(SectionBarAccessibility, TabsAreNamedPageTabsBeforeTheSections) {
    EXPECT_EQ(barInterface->role(), QAccessible::PageTabList);
    ASSERT_EQ(barInterface->childCount(), 6);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* child = tab(i);
        EXPECT_EQ(child->role(), QAccessible::PageTab) << i;
        EXPECT_EQ(child->text(QAccessible::Name), kCaptions[i]);
        EXPECT_EQ(child->parent(), barInterface);
        EXPECT_EQ(barInterface->indexOfChild(child), i);
        EXPECT_EQ(tab(i), child) << "one interface per tab";
        EXPECT_EQ(child->rect(),
                  QRect(bar.mapToGlobal(bar.TabRect(i).topLeft()), bar.TabRect(i).size()));
    }
    QSet<QObject*> pages;
    for (int i = 3; i < 6; ++i) {
        QAccessibleInterface* page = barInterface->child(i);
        ASSERT_NE(page, nullptr);
        pages << page->object();
        EXPECT_EQ(barInterface->indexOfChild(page), i);
    }
    EXPECT_EQ(pages, (QSet<QObject*>{sections[0], sections[1], sections[2]}));
}

// The selected flag follows SelectSection, and tabs that are not active stay selectable.
TEST_F(SectionBarAccessibility, ActiveTabIsSelected) {
    EXPECT_EQ(selectedTabs(), (QList<bool>{true, false, false}));
    EXPECT_TRUE(tab(1)->state().selectable);
    bar.SelectSection(sections[2]);
    EXPECT_EQ(selectedTabs(), (QList<bool>{false, false, true}));
}

// Pressing a tab runs the same change path as a click: the request, then the change, and the
// pressed tab becomes selected.
TEST_F(SectionBarAccessibility, PressingATabByNameSelectsItsSection) {
    press(tabNamed(QStringLiteral("文档资料")));
    EXPECT_EQ(bar.ActiveSection(), sections[2]);
    EXPECT_EQ(log, (QStringList{QStringLiteral("changing"), QStringLiteral("change")}));
    EXPECT_TRUE(tabNamed(QStringLiteral("文档资料"))->state().selected);
    press(tabNamed(QStringLiteral("电子日记")));
    EXPECT_EQ(bar.ActiveSection(), sections[1]);
}

// Pressing the tab that is already active raises neither OnChanging nor OnChange.
TEST_F(SectionBarAccessibility, PressingTheActiveTabChangesNothing) {
    press(tab(0));
    EXPECT_EQ(bar.ActiveSection(), sections[0]);
    EXPECT_TRUE(log.isEmpty());
}

// A veto leaves both the active section and every tab's selected flag on section 0.
TEST_F(SectionBarAccessibility, VetoKeepsTheSelectedTab) {
    allowChange = false;
    press(tab(1));
    EXPECT_EQ(bar.ActiveSection(), sections[0]);
    EXPECT_EQ(selectedTabs(), (QList<bool>{true, false, false}));
}

// A disabled bar shows its tabs as disabled with an empty action list, and a direct doAction call
// still leaves the active section unchanged.
TEST_F(SectionBarAccessibility, DisabledBarOffersNoAction) {
    bar.setEnabled(false);
    EXPECT_TRUE(tab(1)->state().disabled);
    EXPECT_TRUE(tab(1)->actionInterface()->actionNames().isEmpty());
    tab(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.ActiveSection(), sections[0]);
}

// Renaming a section renames its tab at once, quotes included, and moving section 2 to tab index 0
// pushes the first caption's tab to child index 1.
TEST_F(SectionBarAccessibility, NamesAndOrderFollowTheSections) {
    sections[1]->SetCaption(QStringLiteral("日记 ' or '1'='1"));
    EXPECT_EQ(tab(1)->text(QAccessible::Name), QStringLiteral("日记 ' or '1'='1"));
    sections[2]->SetTabIndex(0);
    EXPECT_EQ(tab(0)->text(QAccessible::Name), kCaptions[2]);
    EXPECT_EQ(barInterface->indexOfChild(tabNamed(kCaptions[0])), 1);
}

// Deleting a section invalidates its tab's interface and drops the child count from six to four,
// one tab and one page fewer.
TEST_F(SectionBarAccessibility, RemovedSectionLosesItsTab) {
    QAccessibleInterface* gone = tab(2);
    delete sections.takeLast();
    EXPECT_FALSE(gone->isValid());
    EXPECT_EQ(barInterface->childCount(), 4);
    EXPECT_EQ(barInterface->indexOfChild(gone), -1);
    EXPECT_EQ(tabNamed(kCaptions[2]), nullptr);
}

// A point on a tab yields that tab; a point inside the section area yields the active section's
// page, here section 0.
TEST_F(SectionBarAccessibility, PointFindsTheTabOrTheActiveSection) {
    const QPoint onTab = bar.mapToGlobal(bar.TabRect(1).center());
    EXPECT_EQ(barInterface->childAt(onTab.x(), onTab.y()), tab(1));
    const QPoint onPage = bar.mapToGlobal(bar.SectionRect().center());
    QAccessibleInterface* page = barInterface->childAt(onPage.x(), onPage.y());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->object(), sections[0]);
}
