/*
 * Tests the Gantt chart of plans. After a node is selected in the navigator tree, a button shows
 * the chart panel, and each bar there stands for one row of the loaded record set, in the same
 * order. The tests read bar and row geometry from the chart and drive presses, moves and releases
 * with QTest to drag bars or their end grip. They then save through the plan editor and read
 * my_plan back to see whether the dragged dates were stored or refused. A day's width is taken
 * from a bar's pixel width over its inclusive day count, so drag distances are written in days.
 */
#include "controls/combo_calendar.h"
#include "controls/define_edit.h"
#include "controls/kvx_dyna_buton.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "records/plan_editor.h"
#include "records/plan_gantt_chart.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

using namespace core;
using platform::db::Connection;
using records::PlanGanttChart;

namespace {

// First part of every tree path the tests select.
const QString kProjects = QStringLiteral("计划安排－计划日历");
// The plan root; openChart with no project shows its chart.
const QString kPlanRoot = QStringLiteral("项目管理");

// Binds the values in column order: id, parent, project, person, begin, end, status and
// person-days.
void insertPlan(Connection& c, const QVariantList& values) {
    c.execute(QStringLiteral("insert into my_plan (id,parentid,project,person,datebegin,dateend,"
                             "status,persondays) values (?,?,?,?,?,?,?,?)"),
              values);
}

// A top-level plan of May with two sub-plans, one of them with a sub-plan of
// its own, and an older top-level plan.
void planTree(Connection& c) {
    // P1 to P4 nest below one top-level plan, and P5 is a top-level plan of January to March that
    // ends before P1 begins.
    insertPlan(c, {"P1", "01", "岚舟项目", "张三", "2024-05-01", "2024-05-31", "F", 10});
    insertPlan(c, {"P2", "P1", "设计", "李四", "2024-05-02", "2024-05-10", "F", 4});
    insertPlan(c, {"P3", "P1", "编码 ' or '1'='1", "王五", "2024-05-11", "2024-05-30", "F", 6});
    insertPlan(c, {"P4", "P3", "单元测试", "王五", "2024-05-20", "2024-05-25", "F", 2});
    insertPlan(c, {"P5", "01", "旧项目", "张三", "2024-01-01", "2024-03-31", "F", 5});
    // A friend row for the second person, who views the plans without managing them.
    c.execute(QStringLiteral("insert into my_friend (id,name,class) values ('F2','李四','B')"));
}

class PlanGanttTest : public EditorFixture {
protected:
    PlanGanttChart& chart() { return records().ganttChart(); }
    records::PlanEditor& editor() { return records().planEditor(); }

    void showChart() {
        QTest::mouseClick(controls().BtnGanttPie, Qt::LeftButton);
        // Pending events are processed so layout settles before any geometry is read.
        QApplication::processEvents();
    }

    // The chart of a plan node (or the plan root with an empty `project`).
    void openChart(const QString& project = QString()) {
        // An ASSERT in this void helper ends only the helper, so the caller goes on after a failed
        // select.
        QStringList path{kProjects, kPlanRoot};
        if (!project.isEmpty())
            path << project;
        ASSERT_TRUE(select(controls().TreeCorvel, path));
        showChart();
    }

    int barOf(const QString& project) {
        // Returns the index of the first bar whose label equals the project, or records a failure
        // and returns -1.
        for (int i = 0; i < chart().bars().size(); ++i)
            if (chart().bars()[i].label == project)
                return i;
        ADD_FAILURE() << "no bar " << project.toStdString();
        return -1;
    }

    // Pixels per day along the date axis, from a bar's width.
    double dayWidth(int bar) {
        const records::GanttBar& b = chart().bars()[bar];
        // The bar spans its begin and end days inclusively. A May 2 to 10 bar is 9 days, so 90
        // pixels would give 10 per day.
        return double(chart().barRect(bar).width()) / (b.begin.daysTo(b.end) + 1);
    }

    // Presses bar `bar` at `from` (its centre unless given), moves the mouse
    // by `dx` in steps, and releases it there.
    void drag(int bar, int dx, QPoint from = QPoint()) {
        // A null point means the drag starts at the bar's centre.
        if (from.isNull())
            from = chart().barRect(bar).center();
        QTest::mousePress(&chart(), Qt::LeftButton, {}, from);
        // Four moves at dx*i/4, using integer division, end exactly at dx, so the chart sees a
        // move sequence rather than one jump.
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&chart(), from + QPoint(dx * i / steps, 0));
        QTest::mouseRelease(&chart(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    QStringList rowProjects() {
        QStringList projects;
        // Reads the Project field of each row of rsCorvel, the record set whose order the bars
        // must follow.
        platform::db::Query& rows = workspace().rsCorvel;
        for (int i = 0; i < rows.recordCount(); ++i)
            projects << rows.value(i, rows.fieldIndex(u"Project")).toString();
        return projects;
    }

    QStringList barProjects() {
        QStringList projects;
        for (const records::GanttBar& bar : chart().bars())
            projects << bar.label;
        return projects;
    }

    QVariant stored(const QString& id, const QString& column) {
        return EditorFixture::stored(QStringLiteral("my_plan"), id, column);
    }
};

TEST_F(PlanGanttTest, TheRootShowsEveryPlanOneBarPerRowInTheirOrder) {
    openFilled(planTree);
    openChart();
    EXPECT_TRUE(workspace().ChartMode);
    EXPECT_EQ(controls().PanelCharts->currentWidget(), controls().PanelGantt);
    // All five plans appear, from every level below the root.
    ASSERT_EQ(chart().bars().size(), 5) << "every level below the root";
    EXPECT_EQ(barProjects(), rowProjects());
    // The height is 21 pixels per row plus 50: five rows give 155.
    EXPECT_EQ(chart().height(), 21 * 5 + 50);

    for (int i = 0; i < 5; ++i) {
        // Each bar lies inside its row with the chart's bar height, and no row reaches into the
        // next.
        const QRect bar = chart().barRect(i);
        EXPECT_TRUE(chart().rowRect(i).contains(bar)) << i;
        EXPECT_EQ(bar.height(), PlanGanttChart::kBarHeight);
        EXPECT_LT(chart().rowRect(i).bottom(), chart().rowRect(i + 1).top() + 1);
    }
    // Across: from the begin day to the end day, both whole.
    const int may = barOf(QStringLiteral("岚舟项目"));
    const int design = barOf(QStringLiteral("设计"));
    const int old = barOf(QStringLiteral("旧项目"));
    // The older plan ends before May, so its bar lies wholly to the left of P1's.
    EXPECT_LT(chart().barRect(old).right(), chart().barRect(may).left());
    // May has 31 days, so P1's bar is 31 day widths wide within 2 pixels. P2 begins one day after
    // P1, so its bar starts one day width further right.
    EXPECT_NEAR(chart().barRect(may).width(), 31 * dayWidth(design), 2);
    EXPECT_NEAR(chart().barRect(design).left() - chart().barRect(may).left(), dayWidth(design), 1);
}

// Plans of a winter at the end of 2026: the axes begin on 2026-12-01.
void winterPlans(Connection& c) {
    // A long name with quotes tests that name labels stay inside the chart, and the dates cross a
    // year end.
    insertPlan(c, {"W1", "01", "冬季项目 ' or '1'='1 的很长的名字", "张三", "2026-12-01",
                   "2027-01-31", "F", 10});
    insertPlan(c, {"W2", "01", "年终盘点", "张三", "2026-12-20", "2027-01-05", "F", 3});
}

// The window restored to 1024 pixels and the navigator widened step by step:
// at every chart width the dates and names stay apart and inside the chart.
TEST_F(PlanGanttTest, LabelsNeitherRunTogetherNorPastTheChartAtAnyWidth) {
    openFilled(winterPlans);
    // A normal window state at 1024 by 700 lets the splitter sizes decide the chart's width.
    form().SetWindowState(platform::wsNormal);
    form().resize(1024, 700);
    openChart();
    ASSERT_EQ(chart().bars().size(), 2);
    // The navigator grows from 173 to 700 pixels in steps of 3, and the rest of the 1024 goes to
    // the chart side.
    for (int navigator = 173; navigator <= 700; navigator += 3) {
        controls().SplitterV->setSizes({navigator, 1024 - navigator});
        QApplication::processEvents();
        const QRect whole = chart().rect();
        const std::string at = "navigator " + std::to_string(navigator);
        for (const auto axis : {PlanGanttChart::Axis::Top, PlanGanttChart::Axis::Bottom}) {
            // On both axes there are at least two labels. Each lies inside the chart, is at least
            // as wide as its text measures, and does not overlap the one before.
            const auto labels = chart().axisLabels(axis);
            ASSERT_GE(labels.size(), 2) << at;
            for (int i = 0; i < labels.size(); ++i) {
                EXPECT_TRUE(whole.contains(labels[i].rect))
                    << at << " " << labels[i].text.toStdString();
                EXPECT_GE(labels[i].rect.width(),
                          chart().fontMetrics().horizontalAdvance(labels[i].text));
                if (i > 0)
                    EXPECT_FALSE(labels[i].rect.intersects(labels[i - 1].rect))
                        << at << " " << labels[i - 1].text.toStdString()
                        << labels[i].text.toStdString();
            }
        }
        // Both bars' name labels stay inside the chart and clear of their own bars.
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(whole.contains(chart().labelRect(i))) << at;
            EXPECT_FALSE(chart().labelRect(i).intersects(chart().barRect(i))) << at;
        }
    }
    controls().SplitterV->setSizes({400, 624});
    QApplication::processEvents();
    // At a middle width an image of the chart is saved into the fixture's folder, and the save
    // must succeed.
    EXPECT_TRUE(chart().grab().save(file.folder() + QStringLiteral("/甘特图.png")));
}

TEST_F(PlanGanttTest, ClickingTheThirdBarMakesTheThirdRowCurrent) {
    openFilled(planTree);
    openChart();
    // Bar index 2 is the third bar, and recNo counts from 1, so the third row becomes current.
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, chart().barRect(2).center());
    EXPECT_EQ(workspace().rsCorvel.recNo(), 3);
    EXPECT_EQ(editor().EditPlanProject->text(), chart().bars()[2].label);
    // A point 2 pixels inside the first row's top-left corner is beside the bars, so the current
    // record stays 3.
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, chart().rowRect(0).topLeft() + QPoint(2, 2));
    EXPECT_EQ(workspace().rsCorvel.recNo(), 3) << "a click beside the bars selects nothing";
}

TEST_F(PlanGanttTest, AManagerOnAPlanSeesItAndEveryLevelBelow) {
    openFilled(planTree);
    // On P1 the manager sees P1, P2, P3 and P3's sub-plan P4 in row order. The list is sorted only
    // for the set comparison.
    openChart(QStringLiteral("岚舟项目"));
    EXPECT_EQ(barProjects(), rowProjects());
    QStringList projects = barProjects();
    projects.sort();
    EXPECT_EQ(projects, (QStringList{"单元测试", "岚舟项目", "编码 ' or '1'='1", "设计"}))
        << "the plan, its sub-plans and theirs";
}

TEST_F(PlanGanttTest, OthersSeeTheRowsTheirViewLoaded) {
    openFilled(
        [](Connection& c) {
            planTree(c);
            // Links the second person to P2 through my_project, so that person's view loads only
            // P2.
            c.execute("insert into my_project (id,projectid,friendid) values ('J1','P2','F2')");
        },
        QStringLiteral("李四"));
    ASSERT_TRUE(select(controls().TreeCorvel, {kProjects, kPlanRoot}));
    const QStringList loaded = rowProjects();
    // The chart shows exactly what the view loaded before the chart appeared: one bar, so the
    // height is 21 plus 50, which is 71.
    showChart();
    EXPECT_EQ(barProjects(), loaded);
    EXPECT_EQ(barProjects(), QStringList{"设计"});
    EXPECT_EQ(chart().height(), 71);
}

TEST_F(PlanGanttTest, AnEmptyListLeavesThePreviousPanelInFront) {
    // Opened as another login on a given date, for which the today's-tasks view has no rows.
    openFilled(planTree, QStringLiteral("tesmora"), QDate(2023, 6, 1));
    openChart();
    ASSERT_EQ(chart().bars().size(), 5);
    ASSERT_TRUE(select(controls().TreeCorvel, {kProjects, QStringLiteral("今日任务")}));
    ASSERT_TRUE(workspace().rsCorvel.isEmpty());
    // With no rows, the chart button leaves the front panel as it was, keeps the earlier five bars
    // and raises no dialog.
    QWidget* const before = controls().PanelCharts->currentWidget();
    ASSERT_NE(before, controls().PanelGantt);
    showChart();
    EXPECT_EQ(controls().PanelCharts->currentWidget(), before);
    EXPECT_EQ(chart().bars().size(), 5) << "the chart is not loaded";
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(PlanGanttTest, ADraggedBarIsStoredWhenThePlanIsSaved) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    const int design = barOf(QStringLiteral("设计"));
    // Dragging P2's centre by three day widths moves both dates by three, from May 2–10 to May
    // 5–13. Pressing the bar also chose its row, so recNo is its index plus one.
    drag(design, int(std::lround(3 * dayWidth(design))));
    EXPECT_EQ(workspace().rsCorvel.recNo(), design + 1) << "pressing the bar chose its plan";
    EXPECT_EQ(chart().bars()[design].begin, QDate(2024, 5, 5));
    EXPECT_EQ(chart().bars()[design].end, QDate(2024, 5, 13));
    // The drag changes only the chart; the database keeps May 2 until the plan is saved.
    EXPECT_EQ(stored("P2", "datebegin").toString(), QStringLiteral("2024-05-02"));

    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(stored("P2", "datebegin").toString(), QStringLiteral("2024-05-05"));
    EXPECT_EQ(stored("P2", "dateend").toString(), QStringLiteral("2024-05-13"));
    EXPECT_EQ(chart().bars()[design].begin, QDate(2024, 5, 5)) << "the chart shows what is stored";
}

TEST_F(PlanGanttTest, AnEndDraggedAloneMovesOnlyThatEnd) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    const int design = barOf(QStringLiteral("设计"));
    const QRect bar = chart().barRect(design);
    // Pressing at the bar's right edge takes the end grip. Two days moves only the end, from May
    // 10 to May 12.
    drag(design, int(std::lround(2 * dayWidth(design))), QPoint(bar.right(), bar.center().y()));
    EXPECT_EQ(chart().bars()[design].begin, QDate(2024, 5, 2));
    EXPECT_EQ(chart().bars()[design].end, QDate(2024, 5, 12));
}

TEST_F(PlanGanttTest, MovesUnderThreePixelsAreNoDrag) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    const int design = barOf(QStringLiteral("设计"));
    const QPoint centre = chart().barRect(design).center();
    // A two-pixel move stays below the drag threshold, so the dates stay, and saving keeps May 2.
    QTest::mousePress(&chart(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(&chart(), centre + QPoint(2, 0));
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, centre + QPoint(2, 0));
    EXPECT_EQ(chart().bars()[design].begin, QDate(2024, 5, 2));
    save();
    EXPECT_EQ(stored("P2", "datebegin").toString(), QStringLiteral("2024-05-02"));
}

// A sub-plan's bar outside its parent, and any bar whose end lies before its
// begin, is refused; the stored dates stay.
struct RefusedDrag {
    // Names each case in the test output by its name field.
    friend void PrintTo(const RefusedDrag& c, std::ostream* out) { *out << c.name; }

    const char* name;
    const char* node; // the plan node whose chart is shown
    const char* project;
    // True to press the bar's right edge instead of its centre; days is the drag distance in day
    // widths.
    bool endGrip;
    int days;
    const char* message;
    // The row, and the end date that must stay stored after the refusal.
    const char* id;
    const char* storedEnd;
};

class RefusedDragTest : public PlanGanttTest, public ::testing::WithParamInterface<RefusedDrag> {};

TEST_P(RefusedDragTest, TheStoredDatesStay) {
    const RefusedDrag& c = GetParam();
    openFilled(planTree);
    openChart(QString::fromUtf8(c.node));
    const int bar = barOf(QString::fromUtf8(c.project));
    const QRect rect = chart().barRect(bar);
    drag(bar, int(std::lround(c.days * dayWidth(bar))),
         c.endGrip ? QPoint(rect.right(), rect.center().y()) : rect.center());
    save();
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(stored(QString::fromLatin1(c.id), "dateend").toString(),
              QString::fromLatin1(c.storedEnd));
}

// P3 moved 3 days ends on June 2, past P1's May 31, so the B refusal is shown. P2's end moved back
// 12 days falls on April 28, before its May 2 begin. P1's end moved back 40 days falls on April
// 21, before its May 1 begin, and is refused even at the top level.
INSTANTIATE_TEST_SUITE_P(
    Drags, RefusedDragTest,
    ::testing::Values(
        RefusedDrag{"past the parent's end", "岚舟项目", "编码 ' or '1'='1", false, 3,
                    "输入或修改失败！指定时间区段与父级计划不匹配B！", "P3", "2024-05-30"},
        RefusedDrag{"end before begin", "岚舟项目", "设计", true, -12,
                    "输入或修改失败！指定时间区段与父级计划不匹配A！", "P2", "2024-05-10"},
        RefusedDrag{"end before begin at the top", "岚舟项目", "岚舟项目", true, -40,
                    "输入或修改失败！指定时间区段与父级计划不匹配A！", "P1", "2024-05-31"}));

TEST_F(PlanGanttTest, ShiftCopiesTheCurrentBarIntoTheEditor) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    const int design = barOf(QStringLiteral("设计"));
    const int coding = barOf(QStringLiteral("编码 ' or '1'='1"));
    const QPoint centre = chart().barRect(design).center();
    // Two day widths in pixels, used as the move distance.
    const int days = int(std::lround(2 * dayWidth(design)));
    QTest::mousePress(&chart(), Qt::LeftButton, {}, centre);
    // A plain move keeps the editor's dates. The Shift move that follows copies the moved bar's
    // May 4–12 into the editor.
    QTest::mouseMove(&chart(), centre + QPoint(days, 0));
    EXPECT_EQ(editor().ComboCalendarBegin->CalendarDate(), QDate(2024, 5, 2))
        << "without Shift the editor keeps its dates";
    QTest::mouseEvent(QTest::MouseMove, &chart(), Qt::NoButton, Qt::ShiftModifier,
                      centre + QPoint(days, 0));
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, centre + QPoint(days, 0));
    EXPECT_EQ(editor().ComboCalendarBegin->CalendarDate(), QDate(2024, 5, 4));
    EXPECT_EQ(editor().ComboCalendarEnd->CalendarDate(), QDate(2024, 5, 12));

    // Over another bar, no button held: still the current plan's dates.
    QMouseEvent hover(QEvent::MouseMove, chart().barRect(coding).center(),
                      chart().mapToGlobal(chart().barRect(coding).center()), Qt::NoButton,
                      Qt::NoButton, Qt::ShiftModifier);
    // Sent directly, a Shift move with no button over P3's bar changes neither the editor's P2
    // dates nor P3's bar.
    QApplication::sendEvent(&chart(), &hover);
    EXPECT_EQ(editor().ComboCalendarEnd->CalendarDate(), QDate(2024, 5, 12));
    EXPECT_EQ(chart().bars()[coding].begin, QDate(2024, 5, 11));

    // Saving stores the dates the Shift move copied, so P2 now begins on May 4.
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(stored("P2", "datebegin").toString(), QStringLiteral("2024-05-04"));
}

TEST_F(PlanGanttTest, AViewChangeEndsChartModeAndTheChartStopsFollowing) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    const QStringList shown = barProjects();
    // Selecting another node leaves chart mode and brings the grid panel back. A refresh of the
    // record set then leaves the bars as they were.
    ASSERT_TRUE(select(controls().TreeCorvel, {kProjects, kPlanRoot}));
    EXPECT_FALSE(workspace().ChartMode);
    EXPECT_EQ(controls().PanelCharts->currentWidget(), controls().PanelGrid);
    workspace().rsCorvel.refresh();
    EXPECT_EQ(barProjects(), shown);
}

TEST_F(PlanGanttTest, ATallChartScrollsUpAndDown) {
    openFilled([](Connection& c) {
        for (int i = 0; i < 60; ++i)
            insertPlan(c, {QStringLiteral("T%1").arg(i), "01", QStringLiteral("计划%1").arg(i),
                           "张三", "2024-05-01", "2024-05-20", "F", 1});
    });
    // Sixty rows in a 748-pixel-high window make the chart taller than its view.
    form().resize(1024, 748);
    openChart();
    // The chart sits in a scroll area inside the Gantt panel. It scrolls only up and down, and its
    // width matches the viewport.
    auto* box = controls().PanelGantt->findChild<QScrollArea*>();
    ASSERT_NE(box, nullptr);
    // 21 pixels times 60 rows plus 50 gives 1310.
    EXPECT_EQ(chart().height(), 21 * 60 + 50);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(chart().width(), box->viewport()->width());
}

TEST_F(PlanGanttTest, AThousandAndAHalfPlansBelowTheRootAllShow) {
    openFilled([](Connection& c) {
        // One transaction holds all the inserts and is committed after the last one.
        platform::db::Transaction t(c);
        // Fifteen plans with 99 sub-plans each, and a chain of five below one of them.
        for (int top = 0; top < 15; ++top) {
            const QString id = QStringLiteral("T%1").arg(top);
            insertPlan(c, {id, "01", QStringLiteral("计划%1").arg(top), "张三", "2024-01-01",
                           "2024-12-31", "F", 0});
            for (int sub = 0; sub < 99; ++sub)
                insertPlan(c, {id + QStringLiteral("-%1").arg(sub), id,
                               QStringLiteral("子计划%1-%2").arg(top).arg(sub), "张三",
                               "2024-02-01", "2024-02-10", "F", 0});
        }
        QString parent = QStringLiteral("T0-0");
        for (int depth = 0; depth < 5; ++depth) {
            const QString id = QStringLiteral("D%1").arg(depth);
            insertPlan(c, {id, parent, QStringLiteral("深层%1").arg(depth), "张三", "2024-02-01",
                           "2024-02-02", "F", 0});
            parent = id;
        }
        t.commit();
    });
    openChart();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // 15 top-level plans, plus 15 times 99 sub-plans, plus the 5-deep chain, give 1505 bars and
    // rows.
    EXPECT_EQ(chart().bars().size(), 1505);
    EXPECT_EQ(chart().height(), 21 * 1505 + 50);
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 1505);
}

TEST_F(PlanGanttTest, EachBarTellsAScreenReaderItsPlanAndDates) {
    openFilled(planTree);
    openChart(QStringLiteral("岚舟项目"));
    // The chart's accessible interface has the Chart role and a name, and one child per bar: four
    // on P1.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Chart);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    ASSERT_EQ(accessible->childCount(), 4);
    const int design = barOf(QStringLiteral("设计"));
    QAccessibleInterface* bar = accessible->child(design);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("设计"));
    // A bar's description gives its begin and end dates.
    EXPECT_EQ(bar->text(QAccessible::Description),
              QStringLiteral("开始日期 2024-05-02，结束日期 2024-05-10"));
    EXPECT_EQ(accessible->indexOfChild(bar), design);
    EXPECT_EQ(bar->parent(), accessible);
    const QRect onScreen = bar->rect();
    // childAt at the bar's on-screen centre returns the same bar.
    EXPECT_EQ(accessible->childAt(onScreen.center().x(), onScreen.center().y()), bar);

    // After a one-day drag the description reads May 3 and May 11.
    drag(design, int(std::lround(dayWidth(design))));
    EXPECT_EQ(bar->text(QAccessible::Description),
              QStringLiteral("开始日期 2024-05-03，结束日期 2024-05-11"));
    // The bar's action chooses its plan, as a click does.
    QAccessibleInterface* other = accessible->child(barOf(QStringLiteral("岚舟项目")));
    // The press action on P1's bar chooses its plan, so the editor shows P1's name.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(editor().EditPlanProject->text(), QStringLiteral("岚舟项目"));
}

} // namespace
