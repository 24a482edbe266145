/*
 * Exercises the section bar as a widget: tab and section geometry, size limits, mouse and keyboard
 * selection, vetoes, tab order, adding and removing sections, hover tracking and painting. The
 * fixture builds a bar with a given size, tab height and section count, and logs the bar's
 * OnChanging and OnChange signals and each section's OnShow and OnHide in the order they arrive.
 * select() and build() clear the log, so each test sees only the events it caused. Geometry and
 * arrow-key cases are table-driven through parameterized suites.
 */
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using controls::TQelTabBar;
using controls::TQelTabSection;

namespace {

const QStringList kCaptions = {QStringLiteral("信息管理"), QStringLiteral("电子日记"),
                               QStringLiteral("文档资料")};

// Top edge and exclusive bottom edge (y + height) of one tab.
struct Vertical {
    int top;
    int bottom;
};

QString describe(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A bar as the main window has it, recording every event in order.
class SectionBarTest : public ::testing::Test {
protected:
    // The default bar has the main window's size, 240 by 339, with 28-pixel tabs and three
    // sections.
    void SetUp() override { build(240, 339, 28, 3); }

    // Replaces any earlier bar together with its sections, so a parameterized test can rebuild
    // with its own size. Captions cycle through kCaptions, and each section logs "show i" or "hide
    // i" with its creation index. The build ends in select(0), so section 0 is active and the log
    // starts empty.
    void build(int width, int height, int tabHeight, int count) {
        bar = std::make_unique<TQelTabBar>();
        bar->resize(width, height);
        bar->SetTabHeight(tabHeight);
        sections.clear();
        for (int i = 0; i < count; ++i) {
            auto* section = new TQelTabSection(bar.get(), kCaptions.value(i % 3));
            section->setWidget(new QLabel(kCaptions.value(i % 3)));
            sections << section;
            QObject::connect(section, &TQelTabSection::OnShow,
                             [this, i] { log << QStringLiteral("show %1").arg(i); });
            QObject::connect(section, &TQelTabSection::OnHide,
                             [this, i] { log << QStringLiteral("hide %1").arg(i); });
        }
        QObject::connect(bar.get(), &TQelTabBar::OnChanging, [this](bool& allow) {
            log << QStringLiteral("changing");
            allow = allowChange;
        });
        QObject::connect(bar.get(), &TQelTabBar::OnChange,
                         [this] { log << QStringLiteral("change"); });
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        select(0);
    }

    // Clears the log so that selection events from setup never reach a test's expectations.
    void select(int index) {
        bar->SelectSection(sections[index]);
        log.clear();
    }
    // Gives -1 when the active section is not one of the fixture's sections.
    int activeIndex() const { return int(sections.indexOf(bar->ActiveSection())); }
    QPoint tabCentre(int index) const { return bar->TabRect(index).center(); }

    std::unique_ptr<TQelTabBar> bar;
    QList<TQelTabSection*> sections;
    QStringList log;
    bool allowChange = true;
};

// tabs holds one Vertical per tab index; section is the expected SectionRect, which every
// section's geometry must also equal.
struct GeometryCase {
    int width, height, tabHeight, count, active;
    std::vector<Vertical> tabs;
    QRect section;
};

class SectionBarGeometry : public SectionBarTest,
                           public ::testing::WithParamInterface<GeometryCase> {
protected:
    // Does nothing, so each case builds its own bar in the test body from its parameters.
    void SetUp() override {}
};

TEST_P(SectionBarGeometry, TabsStackAroundTheActiveSection) {
    const GeometryCase& c = GetParam();
    build(c.width, c.height, c.tabHeight, c.count);
    select(c.active);
    for (int i = 0; i < c.count; ++i) {
        const QRect tab = bar->TabRect(i);
        EXPECT_EQ(tab.left(), 1) << i;
        // The right edge stays one pixel inside the bar: tab.x() + tab.width() equals the width
        // minus one.
        EXPECT_EQ(tab.x() + tab.width(), c.width - 1) << i;
        EXPECT_EQ(tab.top(), c.tabs[i].top) << i;
        EXPECT_EQ(tab.y() + tab.height(), c.tabs[i].bottom) << i;
    }
    EXPECT_EQ(describe(bar->SectionRect()), describe(c.section));
    // With a one-pixel frame every section fills the section area.
    for (TQelTabSection* section : sections)
        EXPECT_EQ(describe(section->geometry()), describe(c.section));
    // A tab index below zero or at the count gives a null rect rather than a clamped one.
    EXPECT_TRUE(bar->TabRect(-1).isNull());
    EXPECT_TRUE(bar->TabRect(c.count).isNull());
}

// Tabs up to the active one stack down from y = 1, and the rest stack up from H - 1. For 240x339,
// three 28-pixel tabs and active 0: tab 0 spans 1 to 29, tabs 2 and 1 end at 338 and 310, so tab 1
// starts at 282. The section runs from 29 down to 281, one pixel above tab 1, giving a height of
// 339 - 3*28 - 3 = 252 and a width of 240 - 3 = 237.
INSTANTIATE_TEST_SUITE_P(
    Examples, SectionBarGeometry,
    ::testing::Values(
        GeometryCase{240, 339, 28, 3, 0, {{1, 29}, {282, 310}, {310, 338}}, QRect(1, 29, 237, 252)},
        GeometryCase{240, 339, 28, 3, 1, {{1, 29}, {29, 57}, {310, 338}}, QRect(1, 57, 237, 252)},
        // The last active: every tab at the top, the section down to H - 2.
        GeometryCase{240, 339, 28, 3, 2, {{1, 29}, {29, 57}, {57, 85}}, QRect(1, 85, 237, 252)},
        GeometryCase{130, 100, 20, 2, 0, {{1, 21}, {79, 99}}, QRect(1, 21, 127, 57)},
        GeometryCase{173, 400, 28, 1, 0, {{1, 29}}, QRect(1, 29, 170, 369)}));

// Frame 3 moves the origin to (3, 3 + 28 = 31); the width is 240 - 2*3 - 1 = 233 and the height is
// 339 - 3*28 - 2*3 - 1 = 248.
TEST_F(SectionBarTest, WiderFrameShrinksTheSections) {
    bar->SetFrameWidth(3);
    EXPECT_EQ(describe(sections[0]->geometry()), describe(QRect(3, 31, 233, 248)));
}

// 51 and 11 are refused and the old values stay, while 50 and 10 are accepted, so the upper limits
// are 50 and 10 inclusive.
TEST_F(SectionBarTest, OutOfRangeSizesAreIgnored) {
    bar->SetTabHeight(51);
    bar->SetFrameWidth(11);
    EXPECT_EQ(bar->TabHeight(), 28);
    EXPECT_EQ(bar->FrameWidth(), 1);
    bar->SetTabHeight(50);
    bar->SetFrameWidth(10);
    EXPECT_EQ(bar->TabHeight(), 50);
    EXPECT_EQ(bar->FrameWidth(), 10);
}

// The log is "changing", then "hide 0" and "show 2" in either order, then "change", and the click
// also gives the bar focus.
TEST_F(SectionBarTest, ClickOnAnotherTabChangesTheSection) {
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, tabCentre(2));
    EXPECT_EQ(activeIndex(), 2);
    // Sections hear of it in child order, between the two bar events.
    ASSERT_EQ(log.size(), 4);
    // Tab 2 moved at once to 1 + 2*28 = 57, and its section starts one tab height lower, at 85.
    EXPECT_EQ(log.first(), QStringLiteral("changing"));
    EXPECT_EQ(QStringList({log[1], log[2]}).count(QStringLiteral("hide 0")), 1);
    EXPECT_EQ(QStringList({log[1], log[2]}).count(QStringLiteral("show 2")), 1);
    EXPECT_EQ(log.last(), QStringLiteral("change"));
    EXPECT_TRUE(bar->hasFocus());
    // The tabs moved at once: the clicked tab now sits above the section.
    EXPECT_EQ(bar->TabRect(2).top(), 57);
    EXPECT_EQ(sections[2]->geometry().top(), 85);
}

// Neither a click on the active tab nor a click in the section area raises any event.
TEST_F(SectionBarTest, ClickOnTheActiveTabChangesNothing) {
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, tabCentre(0));
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, {100, 150}); // inside the section area
    EXPECT_EQ(activeIndex(), 0);
    EXPECT_TRUE(log.isEmpty());
}

// Unlike a click, SetActiveSection on the section that is already active still raises both bar
// events.
TEST_F(SectionBarTest, SettingTheActiveSectionAgainFiresBothEvents) {
    bar->SetActiveSection(sections[0]);
    EXPECT_EQ(activeIndex(), 0);
    EXPECT_EQ(log, QStringList({"changing", "change"}));
}

// A click, an arrow key and SetActiveSection are each vetoed once; section 0 stays shown and keeps
// its original geometry.
TEST_F(SectionBarTest, VetoKeepsTheSection) {
    allowChange = false;
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, tabCentre(1));
    QTest::keyClick(bar.get(), Qt::Key_Down);
    bar->SetActiveSection(sections[2]);
    EXPECT_EQ(activeIndex(), 0);
    EXPECT_EQ(log, QStringList({"changing", "changing", "changing"}));
    EXPECT_TRUE(sections[0]->Shown());
    EXPECT_EQ(describe(sections[0]->geometry()), describe(QRect(1, 29, 237, 252)));
}

struct KeyCase {
    int from;
    Qt::Key key;
    int to;
};

// Each case starts from a selected section, sends one arrow key and expects the new active index.
class SectionBarKeys : public SectionBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SectionBarKeys, ArrowsStepAndWrap) {
    select(GetParam().from);
    QTest::keyClick(bar.get(), GetParam().key);
    EXPECT_EQ(activeIndex(), GetParam().to);
    EXPECT_EQ(log.first(), QStringLiteral("changing"));
    EXPECT_EQ(log.last(), QStringLiteral("change"));
}

// Up from the first section wraps to the last, and Down from the last wraps to the first.
INSTANTIATE_TEST_SUITE_P(Wrap, SectionBarKeys,
                         ::testing::Values(KeyCase{0, Qt::Key_Up, 2}, KeyCase{2, Qt::Key_Down, 0},
                                           KeyCase{0, Qt::Key_Down, 1}, KeyCase{1, Qt::Key_Up, 0},
                                           KeyCase{1, Qt::Key_Down, 2}));

// With one section, both neighbours are the section itself, and NextSection from nullptr also
// gives it.
TEST_F(SectionBarTest, NeighboursOfALoneSectionAreTheActiveOne) {
    build(240, 339, 28, 1);
    EXPECT_EQ(bar->NextSection(sections[0]), sections[0]);
    EXPECT_EQ(bar->PrevSection(sections[0]), sections[0]);
    EXPECT_EQ(bar->NextSection(nullptr), sections[0]);
}

// Moving section 2 to index 0 shifts section 0 to index 1, so two tabs now stack above the active
// section: 1 + 2*28 = 57.
TEST_F(SectionBarTest, TabIndexReordersTheTabs) {
    sections[2]->SetTabIndex(0);
    EXPECT_EQ(sections[2]->TabIndex(), 0);
    EXPECT_EQ(sections[0]->TabIndex(), 1);
    EXPECT_EQ(bar->SectionAt(tabCentre(0)), sections[2]);
    // The active section's tab is now second: two tabs stack above it.
    EXPECT_EQ(sections[0]->geometry().top(), 57);

    // Section 1 is now last, at index 2; an index past the end and a negative index both leave it
    // there.
    sections[1]->SetTabIndex(3);
    sections[1]->SetTabIndex(-1);
    EXPECT_EQ(sections[1]->TabIndex(), 2);
}

// A new section takes the next tab index, 3, and becomes active. The only logged event is the old
// section hiding; no OnChanging or OnChange is logged.
TEST_F(SectionBarTest, NewSectionBecomesActive) {
    auto* extra = new TQelTabSection(bar.get(), QStringLiteral("新栏目"));
    EXPECT_EQ(bar->ActiveSection(), extra);
    EXPECT_EQ(extra->TabIndex(), 3);
    EXPECT_FALSE(sections[0]->Shown());
    EXPECT_EQ(log, QStringList({"hide 0"}));
}

// The first child after the deleted one takes over, and sections() reports the remaining sections
// in tab order. Section 2's tab moves up to 29, so its section area starts at 57.
TEST_F(SectionBarTest, RemovedActiveSectionHandsOverToTheFirstChild) {
    select(1); // an active section is moved to the front, so the children are 2, 0, 1
    delete sections[1];
    EXPECT_EQ(bar->ActiveSection(), sections[2]);
    EXPECT_TRUE(log.contains(QStringLiteral("show 2")));
    EXPECT_EQ(bar->sections(), QList<TQelTabSection*>({sections[0], sections[2]}));
    EXPECT_EQ(bar->TabRect(1).top(), 29);
    EXPECT_EQ(sections[2]->geometry().top(), 57);
}

// The hot section follows the tab under the mouse and becomes nullptr over the section area, where
// SectionAt also finds nothing.
TEST_F(SectionBarTest, HotSectionFollowsTheMouse) {
    QTest::mouseMove(bar.get(), tabCentre(1));
    EXPECT_EQ(bar->hotSection(), sections[1]);
    QTest::mouseMove(bar.get(), {100, 150});
    EXPECT_EQ(bar->hotSection(), nullptr);
    EXPECT_EQ(bar->SectionAt({100, 150}), nullptr);
}

// Section 1 gets a solid tab colour and section 2 a 4x4 red tile as its background, while section
// 0 uses image 0 of the bar's image list.
TEST_F(SectionBarTest, PaintsTabsFramesAndImages) {
    sections[1]->SetTabColor(QColor(212, 212, 212));
    QPixmap tile(4, 4);
    tile.fill(QColor(220, 0, 0));
    sections[2]->SetBackBitmap(tile);
    QPixmap image(16, 16);
    image.fill(QColor(0, 128, 0));
    bar->SetImages({image});
    sections[0]->SetImageIndex(0);

    const QImage shot = bar->grab().toImage();
    const QRect tab0 = bar->TabRect(0), tab1 = bar->TabRect(1), tab2 = bar->TabRect(2);
    // Each tab: its fill, a light top edge and a black bottom edge.
    EXPECT_EQ(shot.pixelColor(tab1.right() - 5, tab1.center().y()), QColor(212, 212, 212));
    EXPECT_EQ(shot.pixelColor(tab1.right() - 5, tab1.top()), bar->palette().color(QPalette::Light));
    EXPECT_EQ(shot.pixelColor(tab1.right() - 5, tab1.bottom()), QColor(Qt::black));
    // An untouched tab keeps the default fill of (192, 192, 192), and the tile covers tab 2.
    EXPECT_EQ(shot.pixelColor(tab0.right() - 5, tab0.center().y()), QColor(192, 192, 192));
    EXPECT_EQ(shot.pixelColor(tab2.right() - 5, tab2.center().y()), QColor(220, 0, 0));
    // The image sits two pixels in from the tab's left edge, centred.
    EXPECT_EQ(shot.pixelColor(tab0.left() + 2, tab0.top() + 6), QColor(0, 128, 0));
    // The pixel one in from the edge is not the image, so the image starts exactly at left + 2.
    EXPECT_NE(shot.pixelColor(tab0.left() + 1, tab0.top() + 6), QColor(0, 128, 0));
    // A black frame between the section and the lower tabs.
    const QRect area = bar->SectionRect();
    // With the default geometry, area.bottom() + 1 is 281, the row between the section and tab 1
    // at 282.
    EXPECT_EQ(shot.pixelColor(100, area.bottom() + 1), QColor(Qt::black));
}

} // namespace
