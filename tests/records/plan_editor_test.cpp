/*
 * Tests the plan editor by driving its widgets. A fixture fills the plan and friend tables,
 * selects a plan node in the navigator tree, moves the grid cursor to a sub-plan, edits the
 * panel's fields and saves. Each test then checks the dialogs raised and the values read back from
 * my_plan. The size checks use the numbers of planTree: a parent of 10 person-days with sub-plans
 * of 4 and 6, so a sub-plan may grow only into what its sibling leaves. PlanCompletionTest drives
 * the finished toggle through the context menu, opening the menu on a surface first so the item
 * acts on that surface's plan.
 */
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/define_edit.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "records/editing_panel.h"
#include "records/plan_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace core;
using platform::widgets::TreeNode;
using records::PlanEditor;

namespace {

// First part of every tree path the tests select; the plan root and plan names follow it.
const QString kProjects = QStringLiteral("计划安排－计划日历");
// The question asked before a save started by Enter; tests answer it in advance through dialogs.
const QString kSaveQuestion = QStringLiteral("当前记录已被修改，是否保存？");

// A parent plan of 10 person-days in May with two open sub-plans of 4 and 6.
void planTree(platform::db::Connection& c) {
    // Values are bound to the placeholders in column order, so names holding quotes go in as plain
    // text.
    const QString insert = QStringLiteral(
        "insert into my_plan (id,parentid,project,person,datebegin,dateend,status,persondays) "
        "values (?,?,?,?,?,?,?,?)");
    // P1's parent is "01", so it is listed as a top-level plan under the plan root.
    c.execute(insert, {"P1", "01", "岚舟项目", "张三", "2024-05-01", "2024-05-31", "F", 10});
    c.execute(insert, {"P2", "P1", "设计", "李四", "2024-05-02", "2024-05-10", "F", 4});
    // This name holds single quotes; the panel test checks it comes back exactly as stored.
    c.execute(insert, {"P3", "P1", "编码 ' or '1'='1", "王五", "2024-05-11", "2024-05-30", "F", 6});
    // A friend row for the second person, whose login the tests use to see the form as someone
    // other than the manager.
    c.execute(QStringLiteral("insert into my_friend (id,name,class) values ('F2','李四','B')"));
}

class PlanEditorTest : public EditorFixture {
protected:
    PlanEditor& editor() { return records().planEditor(); }

    // The plan node and its view: the grid of its sub-plans.
    TreeNode* openPlan(const QString& project = QStringLiteral("岚舟项目")) {
        // Returns the node that select reached along root, plan root and plan name; its view is
        // the grid of sub-plans.
        return select(controls().TreeCorvel, {kProjects, QStringLiteral("项目管理"), project});
    }

    // Reads the column of the my_plan row with this id from the database, so checks see what was
    // written rather than what the widgets show.
    QVariant stored(const QString& id, const QString& column) {
        return EditorFixture::stored(QStringLiteral("my_plan"), id, column);
    }
};

TEST_F(PlanEditorTest, ThePanelFollowsTheCursorForAManager) {
    openFilled(planTree);
    openPlan();
    // Moving the cursor loads P3 into the panel: its name with the quotes intact, 6 days and the
    // end of May 30.
    moveTo("P3");
    EXPECT_EQ(editor().EditPlanProject->text(), QStringLiteral("编码 ' or '1'='1"));
    EXPECT_EQ(editor().ComboCalculatorPersondays->Value(), 6.0);
    EXPECT_EQ(editor().ComboCalendarEnd->CalendarDate(), QDate(2024, 5, 30));
    // For the manager both the edit strip and the plan panel inside it are visible.
    EXPECT_TRUE(controls().PanelEdit->isVisible());
    EXPECT_TRUE(controls().panel(EditPanel::Plan)->isVisible());
}

TEST_F(PlanEditorTest, ThePersonDaysOfTheSubPlansFitTheParent) {
    openFilled(planTree);
    openPlan();
    moveTo("P2");
    // 5 days plus the sibling's 6 makes 11, more than the parent's 10, so the save is refused and
    // 4 stays stored.
    editor().ComboCalculatorPersondays->setValue(5);
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！申报工作量超出预给定工作量！"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(stored("P2", "persondays").toInt(), 4);

    // messages() reflects the recorded dialogs, so clearing them lets the second save be judged
    // alone.
    dialogs.asked.clear();
    moveTo("P2");
    // 3 plus 6 makes 9, which fits within 10, so this save is stored without a dialog.
    editor().ComboCalculatorPersondays->setValue(3);
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("P2", "persondays").toInt(), 3);
}

// A typed fraction is refused where it is saved, never stored as another
// number; the parent's check and the column take the same whole number.
TEST_F(PlanEditorTest, TypedPersonDaysStayWholeSoSubPlansFitTheParent) {
    openFilled(planTree);
    openPlan();
    // Clicks the calculator, selects all with Ctrl+A and types the text, returning what the field
    // shows so each step first confirms the typing arrived.
    const auto retype = [this](const char* text) {
        controls::TFlatComboCalculator* days = editor().ComboCalculatorPersondays;
        QTest::mouseClick(days, Qt::LeftButton);
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, QString::fromLatin1(text));
        return days->text();
    };
    moveTo("P2");
    // 3.4 is refused as not whole, focus goes back to the days field, and the stored 4 is kept.
    EXPECT_EQ(retype("3.4"), QStringLiteral("3.4")) << "the point is typed";
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！人月神话必须是整数。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(form().focusWidget(), editor().ComboCalculatorPersondays);
    EXPECT_EQ(stored("P2", "persondays").toInt(), 4);
    // 3 is saved silently, since 3 plus 6 is 9.
    EXPECT_EQ(retype("3"), QStringLiteral("3"));
    save();

    moveTo("P3");
    // P3 at 8 gives 3 plus 8, which is 11, so a second refusal is added. At 7 the sum is exactly
    // 10 and nothing new is shown.
    EXPECT_EQ(retype("8"), QStringLiteral("8"));
    save();
    EXPECT_EQ(messages().size(), 2) << "10 - 3 leaves 7";
    EXPECT_EQ(retype("7"), QStringLiteral("7"));
    save();
    EXPECT_EQ(messages().size(), 2);

    // Reads the sub-plans straight from the database. The sum must be 10, and typeof must report
    // only integer, so no saved value became a real or text.
    platform::db::Query q(workspace().ADOConnection);
    q.setSql(QStringLiteral("select sum(persondays) as total, group_concat(distinct "
                            "typeof(persondays)) as kinds from my_plan where parentid='P1'"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("total")).asString(), QStringLiteral("10"));
    EXPECT_EQ(q.field(QStringLiteral("kinds")).asString(), QStringLiteral("integer"));
}

// A text that reads as no number is refused where the old days would
// otherwise be saved without a word.
TEST_F(PlanEditorTest, PersonDaysThatAreNoNumberAreRefused) {
    openFilled(planTree);
    openPlan();
    moveTo("P2");
    // A lone period is typed. ASSERT makes sure the key reached the field before the save is
    // tried.
    controls::TFlatComboCalculator* days = editor().ComboCalculatorPersondays;
    QTest::mouseClick(days, Qt::LeftButton);
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(days, Qt::Key_Period);
    ASSERT_EQ(days->text(), QStringLiteral("."));
    // The remark is changed too, so a save that skipped the days would still write. The input
    // column staying null shows the whole record was refused.
    editor().EditPlanInput->setText(QStringLiteral("备注 ' or '1'='1"));
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！人月神话不符合数值型格式。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(form().focusWidget(), days);
    EXPECT_EQ(stored("P2", "persondays").toInt(), 4);
    EXPECT_TRUE(stored("P2", "input").isNull());
}

// Days as large as the column holds are weighed exactly: a parent of the
// largest whole number with a sub-plan below zero still has room.
TEST_F(PlanEditorTest, TheLargestDaysAreWeighedWithoutOverflow) {
    // P1's days are set to the largest 64-bit signed integer, and P3's to -6.
    openFilled([](platform::db::Connection& c) {
        planTree(c);
        c.execute(
            QStringLiteral("update my_plan set persondays=9223372036854775807 where id='P1'"));
        c.execute(QStringLiteral("update my_plan set persondays=-6 where id='P3'"));
    });
    openPlan();
    moveTo("P2");
    // 5 plus the sibling's -6 is -1, which is below the parent's maximum, so the test expects the
    // save to pass and 5 to be stored.
    editor().ComboCalculatorPersondays->setWholeValue(5);
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("P2", "persondays").toLongLong(), 5);
}

TEST_F(PlanEditorTest, ATopLevelPlanTakesAnyDaysAndDates) {
    openFilled(planTree);
    // Selecting the plan root lists the top-level plans, where P1 has no parent plan to fit.
    select(controls().TreeCorvel, {kProjects, QStringLiteral("项目管理")});
    moveTo("P1");
    // Neither 500 days nor a begin of June 1, after the stored end of May 31, is refused at the
    // top level.
    editor().ComboCalculatorPersondays->setValue(500);
    editor().ComboCalendarBegin->setCalendarDate(QDate(2024, 6, 1));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("P1", "persondays").toInt(), 500);
    EXPECT_EQ(stored("P1", "datebegin").toString(), QStringLiteral("2024-06-01"))
        << "stored as entered, begin after end";
}

TEST_F(PlanEditorTest, ASubPlanEndingAfterItsParentIsRefused) {
    openFilled(planTree);
    openPlan();
    moveTo("P3");
    // June 1 lies past the parent's end of May 31, so the A refusal is shown and May 30 stays
    // stored.
    editor().ComboCalendarEnd->setCalendarDate(QDate(2024, 6, 1));
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！指定时间区段与父级计划不匹配A！"});
    EXPECT_EQ(stored("P3", "dateend").toString(), QStringLiteral("2024-05-30"));
}

TEST_F(PlanEditorTest, EmptyNamesAreRefused) {
    openFilled(planTree);
    openPlan();
    moveTo("P2");
    // Two saves are made. The first fails on the empty project; the project is then restored, so
    // the second fails only on the empty person.
    editor().EditPlanProject->clear();
    save();
    editor().EditPlanProject->setText(QStringLiteral("设计"));
    editor().EditPlanPerson->clear();
    save();
    EXPECT_EQ(messages(), (QStringList{"输入或修改失败！必须输入或选择项目名称！",
                                       "输入或修改失败！必须输入或选择项目负责人！"}));
}

TEST_F(PlanEditorTest, EnterInAFieldRenamesThePlanAndItsNode) {
    openFilled(planTree);
    TreeNode* plan = openPlan();
    moveTo("P2");
    // Focus is put in the field so Return goes to it, and a yes answer is queued for the save
    // question.
    editor().EditPlanProject->setFocus();
    editor().EditPlanProject->setText(QStringLiteral("详细设计"));
    dialogs.answer(true);
    QTest::keyClick(editor().EditPlanProject, Qt::Key_Return);
    EXPECT_EQ(dialogs.asked.first().text, kSaveQuestion);
    EXPECT_EQ(stored("P2", "project").toString(), QStringLiteral("详细设计"));
    // Finds the child node whose data text is the plan id, because nodes are matched by id, not by
    // position.
    TreeNode* child = plan->firstChild();
    while (child && child->dataText() != QLatin1String("P2"))
        child = child->nextSibling();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(), QStringLiteral("详细设计"));
}

TEST_F(PlanEditorTest, AFailingPostLeavesTheNodeAsTheFileHasIt) {
    openFilled([](platform::db::Connection& c) {
        planTree(c);
        // A trigger aborts every update of my_plan with its own message, so the post fails inside
        // the database.
        c.execute(QStringLiteral("create trigger 拒绝 before update on my_plan begin select "
                                 "raise(abort, '不许修改'); end"));
    });
    TreeNode* plan = openPlan();
    moveTo("P2");
    editor().EditPlanProject->setText(QStringLiteral("详细设计"));
    save();
    // The database's message reaches the dialog text.
    EXPECT_TRUE(messages().join(QString()).contains(QStringLiteral("不许修改")));
    // No child node took the new name, so the tree is renamed only after a post succeeds.
    for (TreeNode* child = plan->firstChild(); child; child = child->nextSibling())
        EXPECT_NE(child->text(), QStringLiteral("详细设计"));
}

TEST_F(PlanEditorTest, SavingWithoutAChangeWritesNothing) {
    openFilled(planTree);
    openPlan();
    moveTo("P2");
    platform::db::Query q(workspace().ADOConnection);
    // total_changes() counts the rows changed on the connection. An equal count after saving shows
    // that no update ran.
    q.setSql(QStringLiteral("select total_changes() as n"));
    q.open();
    const qlonglong before = q.field(0).asInteger();
    save();
    // Closing and reopening runs the query again for a fresh count.
    q.close();
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), before);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PlanEditorTest, TheDateLabelsTakeTheParentsDatesOrToday) {
    openFilled(planTree);
    openPlan();
    moveTo("P3");
    // On a sub-plan, clicking the begin label fills both dates from the parent P1: May 1 and May
    // 31.
    QTest::mouseClick(editor().LblPlanBegin, Qt::LeftButton);
    EXPECT_EQ(editor().ComboCalendarBegin->CalendarDate(), QDate(2024, 5, 1));
    EXPECT_EQ(editor().ComboCalendarEnd->CalendarDate(), QDate(2024, 5, 31));

    // P1 has no parent plan, so its label gives today's date instead.
    select(controls().TreeCorvel, {kProjects, QStringLiteral("项目管理")});
    moveTo("P1");
    QTest::mouseClick(editor().LblPlanEnd, Qt::LeftButton);
    EXPECT_EQ(editor().ComboCalendarBegin->CalendarDate(), QDate::currentDate());
}

TEST_F(PlanEditorTest, OthersNeitherSeeTheStripNorSaveWithEnter) {
    // Opened as the second person, who is not the manager, so the edit strip stays hidden.
    openFilled(planTree, QStringLiteral("李四"));
    openPlan();
    EXPECT_FALSE(controls().PanelEdit->isVisible());
    form().setFocus();
    dialogs.answer(true);
    // Return is pressed on the form with a yes answer ready, then the modify button is clicked;
    // neither stores the new name.
    QTest::keyClick(&form(), Qt::Key_Return);
    editor().EditPlanProject->setText(QStringLiteral("改名"));
    records().editingPanel().BtnCorvelModify->click();
    EXPECT_NE(stored("P2", "project").toString(), QStringLiteral("改名"));
}

class PlanCompletionTest : public PlanEditorTest {
protected:
    QAction* finishedItem() { return controls().item(PopupItem::PlanFinished); }

    // The context menu opened on `origin`, then its item clicked.
    void toggle(const MenuOrigin& origin) {
        // Opening the menu first records the surface, and with it the plan that the finished item
        // then acts on.
        form().commandStates().PopupMenuPopup(origin);
        finishedItem()->trigger();
    }
};

TEST_F(PlanCompletionTest, APlanWithAnOpenSubPlanStaysOpen) {
    openFilled(planTree);
    TreeNode* plan = openPlan();
    // On P1's node, with P2 and P3 still open, the toggle is refused: the status stays F and the
    // node gets no finished overlay.
    toggle({MenuSurface::TreeCorvel});
    EXPECT_EQ(messages(), QStringList{"设置失败！子计划尚未完成。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(stored("P1", "status").toString(), QStringLiteral("F"));
    EXPECT_NE(plan->overlayIndex(), nkFinishedOverlay);
}

TEST_F(PlanCompletionTest, FinishedSubPlansLetTheirParentFinishAndNotReopen) {
    openFilled(planTree);
    TreeNode* plan = openPlan();
    for (const char* id : {"P2", "P3"}) {
        moveTo(QString::fromLatin1(id));
        // Each sub-plan is finished from the grid's menu after the cursor moves to it.
        toggle({MenuSurface::Grid, RecordGrid::Plan});
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("P2", "status").toString(), QStringLiteral("T"));
    // Both child nodes now carry the finished overlay.
    for (TreeNode* child = plan->firstChild(); child; child = child->nextSibling())
        EXPECT_EQ(child->overlayIndex(), nkFinishedOverlay) << child->text().toStdString();

    // With every sub-plan finished, P1 can now be finished from its tree node.
    toggle({MenuSurface::TreeCorvel});
    EXPECT_EQ(stored("P1", "status").toString(), QStringLiteral("T"));
    EXPECT_EQ(plan->overlayIndex(), nkFinishedOverlay);

    // A finished parent keeps its sub-plans finished.
    select(controls().TreeCorvel, {kProjects, QStringLiteral("项目管理"),
                                   QStringLiteral("岚舟项目"), QStringLiteral("设计")});
    // Toggling the finished sub-plan back is refused because its parent is closed, so its status
    // stays T.
    toggle({MenuSurface::TreeCorvel});
    EXPECT_EQ(messages(), QStringList{"设置失败！父计划已经关闭。"});
    EXPECT_EQ(stored("P2", "status").toString(), QStringLiteral("T"));
}

TEST_F(PlanCompletionTest, OnlyManagersToggle) {
    openFilled(planTree, QStringLiteral("李四"));
    openPlan();
    // The second person's toggle raises no dialog and leaves P1's status unchanged.
    toggle({MenuSurface::TreeCorvel});
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(stored("P1", "status").toString(), QStringLiteral("F"));
}

TEST_F(PlanCompletionTest, TheMenuOffersThePlanCommandsOnAPlanNode) {
    openFilled(planTree);
    openPlan();
    // Over the plan's node, as the Menu key asks for it.
    platform::widgets::DCTree* tree = controls().TreeCorvel;
    emit tree->customContextMenuRequested(tree->visualItemRect(tree->selectedNode()).center());
    QMenu* menu = controls().PopupMenu;
    // The menu is shown with the finished item unchecked, since P1 is open; add-node is offered
    // and undo is hidden.
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(finishedItem()->isVisible());
    EXPECT_FALSE(finishedItem()->isChecked());
    EXPECT_TRUE(controls().item(PopupItem::AddNode)->isVisible());
    EXPECT_FALSE(controls().item(PopupItem::Undo)->isVisible());
    // The menu is closed so it does not stay open after the test.
    menu->close();
}

} // namespace
