/*
 * Drives the plan participant dialog as a user would: a plan is chosen in the tree or in the plan
 * grid, the participant item of the popup menu opens the modal dialog, and a handler given to
 * whenModal beforehand clicks its department, candidate and participant grids. After each step
 * stored() reads my_project back, so the expectations cover both what the grids show and what is
 * written. fillStaff seeds each test's data file, and the last test checks the cases where the
 * command opens no dialog.
 */
#include "controls/db_grid_ten.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/widgets/dc_tree.h"
#include "records/form_project.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using controls::DBGridTen;
using core::MenuSurface;
using core::PopupItem;
using core::RecordGrid;
using records::TFormProject;

namespace {

const QString kProjects = QStringLiteral("计划安排－计划日历");
// A department name with single quotes and an always-true comparison in it; it is bound as a
// parameter and must come back from the dialog exactly as written.
const QString kHostileDepartment = QStringLiteral("测试' or '1'='1 部");

// Three departments, one of them without members; an open plan in which
// 李四 takes part, its sub-plan, and a finished plan.
void fillStaff(platform::db::Connection& c) {
    c.execute("insert into my_friend (id,name,class) values ('F1','张三','A'),('F2','李四','B'),"
              "('F3','王五','C'),('F5','钱六','E'),('F6','孙七','D')");
    // D2 carries the quoted name; D3 gets no members.
    c.execute("insert into my_department (id,department) values ('D1','研发部'),(?,?),"
              "('D3','空部门')",
              {"D2", kHostileDepartment});
    // F2 belongs to both D1 and D2; D2 also holds F3, F5 and F6.
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('M1','F1','D1'),('M2','F2','D1'),('M3','F3','D2'),('M4','F5','D2'),"
              "('M5','F6','D2'),('M6','F2','D2')");
    // Puts the administrator login's friend row into D1; it inserts only if the file already holds
    // that friend, which the first test relies on.
    c.execute("insert into my_department_menber (id,friendid,departmentid) "
              "select 'M7',id,'D1' from my_friend where name='tesmora'");
    const QString plan =
        QStringLiteral("insert into my_plan (id,parentid,project,person,datebegin,dateend,status) "
                       "values (?,?,?,'张三','2024-05-01','2024-05-31',?)");
    // Status F is open and T finished; P3 lies below P1 and carries quotes in its project name.
    c.execute(plan, {"P1", "01", "岚舟项目", "F"});
    c.execute(plan, {"P2", "01", "已完成", "T"});
    c.execute(plan, {"P3", "P1", "子计划' or '1'='1", "F"});
    // F2 already takes part in P1 through D1, so it starts in the participant grid.
    c.execute("insert into my_project (id,projectid,friendid,departmentid) values "
              "('J1','P1','F2','D1')");
}

class PlanParticipantsTest : public FilledWindowFixture {
protected:
    platform::widgets::TreeNode* openPlan(const QString& project) {
        return select(controls().TreeCorvel, {kProjects, QStringLiteral("项目管理"), project});
    }

    // The dialog from the context menu of the plan's node, `act` run on it.
    void assignOnNode(const QString& project, std::function<void(TFormProject&)> act) {
        platform::widgets::TreeNode* node = openPlan(project);
        ASSERT_TRUE(node);
        // Registered before the menu is used, so the handler is in place when the command brings
        // up the modal dialog.
        whenModal<TFormProject>(std::move(act));
        platform::widgets::DCTree* tree = controls().TreeCorvel;
        chooseFromContextMenu(tree, tree->visualItemRect(node).center(), controls().PopupMenu,
                              controls().item(PopupItem::PlanAssigned));
    }

    // The participant grid keeps the order in which people were added, unlike the name-sorted
    // stored().
    static QStringList names(DBGridTen* grid) {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, 0).data().toString();
        return texts;
    }

    static QPoint rowCentre(DBGridTen* grid, int row) {
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }

    // With Ctrl the click adds the row to the marked rows instead of replacing them.
    static void click(DBGridTen* grid, int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, rowCentre(grid, row));
    }

    // A press and release, then the second press the window system reports
    // as a double click.
    static void doubleClick(DBGridTen* grid, int row) {
        click(grid, row);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, row));
    }

    // Participants as stored: person and department, in name order.
    QStringList stored(const QString& plan) {
        platform::db::Query q(workspace().ADOConnection);
        // Rows read person@department, for example 王五@D2, in name order.
        q.setSql(QStringLiteral("select b.name || '@' || a.departmentid, length(a.id) from "
                                "my_project a join my_friend b on a.friendid=b.id "
                                "where a.projectid='%1' order by b.name")
                     .arg(plan));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            rows << q.field(0).asString();
            // Ids are 2 characters long, as the seeded J1 is, or 38 for the rows the dialog
            // inserts.
            EXPECT_TRUE(q.field(1).asInteger() == 38 || q.field(1).asInteger() == 2);
        }
        return rows;
    }

    // Runs `command`, which must open no dialog.
    void expectNoDialog(const std::function<void()>& command) {
        bool opened = false;
        // With a zero delay the check runs at the next event processing: inside the dialog's own
        // loop if the command opens one, otherwise at the processEvents call below; a dialog it
        // finds is closed so the command can return.
        QTimer::singleShot(0, qApp, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        command();
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened);
    }
};

} // namespace

TEST_F(PlanParticipantsTest, PersonsMoveBetweenTheListsAndAreWrittenAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillStaff));
    assignOnNode(QStringLiteral("岚舟项目"), [this](TFormProject& dialog) {
        EXPECT_EQ(dialog.LabelCaption->text(), QStringLiteral("项目参与人管理"));
        EXPECT_EQ(dialog.PlanId, QStringLiteral("P1"));
        // D2 comes first, so its members are the candidates shown when the dialog opens.
        EXPECT_EQ(names(dialog.DBGridDepartment),
                  (QStringList{kHostileDepartment, "研发部", "空部门"}));
        // The first department's members who do not take part yet.
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"孙七", "王五", "钱六"}));
        EXPECT_EQ(names(dialog.DBGridAuthorized), QStringList{"李四"});
        EXPECT_TRUE(dialog.grab().save(file.folder() + "/项目参与人管理.png"));

        // Row 1 of 孙七, 王五, 钱六 is 王五 (F3); a double click writes at once, with the department
        // shown: 王五@D2.
        doubleClick(dialog.DBGridUnAuthorized, 1);
        EXPECT_EQ(stored("P1"), (QStringList{"李四@D1", "王五@D2"}));
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"孙七", "钱六"}));
        EXPECT_EQ(names(dialog.DBGridAuthorized), (QStringList{"李四", "王五"}));

        // Row 1 is 研发部 (D1); F2 already takes part, which leaves F1 and the administrator.
        click(dialog.DBGridDepartment, 1);
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"tesmora", "张三"}));
        click(dialog.DBGridUnAuthorized, 0, Qt::ControlModifier);
        click(dialog.DBGridUnAuthorized, 1, Qt::ControlModifier);
        QTest::mouseClick(dialog.BtnAuthorized, Qt::LeftButton);
        EXPECT_EQ(stored("P1"), (QStringList{"tesmora@D1", "张三@D1", "李四@D1", "王五@D2"}));
        EXPECT_TRUE(dialog.DBGridUnAuthorized->model()->rowCount() == 0);
        QTest::mouseClick(dialog.BtnAuthorized, Qt::LeftButton); // nobody left to add
        // The second press writes no duplicate.
        EXPECT_EQ(stored("P1").size(), 4);

        // 李四 takes part through 研发部, so is no candidate of the other department.
        click(dialog.DBGridDepartment, 0);
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"孙七", "钱六"}));
        // D3 has no members, so no one is a candidate.
        click(dialog.DBGridDepartment, 2);
        EXPECT_TRUE(names(dialog.DBGridUnAuthorized).isEmpty());

        // Removing several keeps the built-in administrator; alone it goes.
        EXPECT_EQ(names(dialog.DBGridAuthorized), (QStringList{"李四", "王五", "tesmora", "张三"}));
        // Rows 2 and 3 are the administrator and 张三.
        click(dialog.DBGridAuthorized, 2, Qt::ControlModifier);
        click(dialog.DBGridAuthorized, 3, Qt::ControlModifier);
        QTest::mouseClick(dialog.BtnUnAuthorized, Qt::LeftButton);
        EXPECT_EQ(stored("P1"), (QStringList{"tesmora@D1", "李四@D1", "王五@D2"}));
        EXPECT_TRUE(dialog.DBGridAuthorized->selectedRows().isEmpty());
        // Row 2 is now the administrator; chosen alone, it is removed.
        doubleClick(dialog.DBGridAuthorized, 2);
        EXPECT_EQ(stored("P1"), (QStringList{"李四@D1", "王五@D2"}));
        // A removed member of the department shown is a candidate again.
        click(dialog.DBGridDepartment, 1);
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"tesmora", "张三"}));
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    // Once the dialog has closed, the status bar names the plan and its participants in the grid's
    // order.
    EXPECT_EQ(statusText(), QStringLiteral(" 任务路径 \\ 岚舟项目  参与人： 李四 王五"));
}

TEST_F(PlanParticipantsTest, ACandidateTheFileRefusesIsReportedAndTheOthersAreAdded) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        fillStaff(c);
        // Aborts every insert into my_project for F5, with a message the test looks for.
        c.execute("create trigger refuse_member before insert on my_project "
                  "when new.friendid='F5' begin select raise(abort, '钱六不能参与'); end");
    }));
    assignOnNode(QStringLiteral("岚舟项目"), [this](TFormProject& dialog) {
        // Rows 0 and 2 are 孙七 (F6), whom the trigger accepts, and 钱六 (F5), whom it refuses.
        click(dialog.DBGridUnAuthorized, 0, Qt::ControlModifier);
        click(dialog.DBGridUnAuthorized, 2, Qt::ControlModifier);
        QTest::mouseClick(dialog.BtnAuthorized, Qt::LeftButton);
        // There is one message for the refusal, while the accepted person is still written.
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().contains("钱六不能参与"))
            << messages().first().toStdString();
        EXPECT_EQ(stored("P1"), (QStringList{"孙七@D2", "李四@D1"}));
        EXPECT_EQ(names(dialog.DBGridAuthorized), (QStringList{"李四", "孙七"}));
        EXPECT_EQ(names(dialog.DBGridUnAuthorized), (QStringList{"王五", "钱六"}));

        // Alone, the refusal is reported the same way and nothing is left half added.
        click(dialog.DBGridUnAuthorized, 1);
        // Row 1 is now 钱六, refused again.
        QTest::mouseClick(dialog.BtnAuthorized, Qt::LeftButton);
        EXPECT_EQ(messages().size(), 2);
        EXPECT_EQ(names(dialog.DBGridAuthorized), (QStringList{"李四", "孙七"}));
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    EXPECT_EQ(stored("P1"), (QStringList{"孙七@D2", "李四@D1"}));
}

TEST_F(PlanParticipantsTest, TheGridRowsPlanIsTheOneAssigned) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillStaff));
    ASSERT_TRUE(openPlan(QStringLiteral("岚舟项目")));
    // With P1 open, the plan grid lists its sub-plans, so its one row is P3.
    DBGridTen* grid = controls().grid(RecordGrid::Plan);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Hidden columns at the left are skipped so that the right click lands on a shown cell.
    int column = 0;
    while (grid->isColumnHidden(column))
        ++column;
    whenModal<TFormProject>([this](TFormProject& dialog) {
        // The dialog gets the grid row's plan P3, not P1, whose node is selected.
        EXPECT_EQ(dialog.PlanId, QStringLiteral("P3"));
        EXPECT_TRUE(names(dialog.DBGridAuthorized).isEmpty());
        doubleClick(dialog.DBGridUnAuthorized, 0);
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    chooseFromContextMenu(grid, grid->visualRect(grid->model()->index(0, column)).center(),
                          controls().PopupMenu, controls().item(PopupItem::PlanAssigned));
    EXPECT_EQ(stored("P3"), QStringList{"孙七@D2"});
}

TEST_F(PlanParticipantsTest, TheRightClickedRowsPlanIsAssignedNotTheLeftClickedOne) {
    ASSERT_NO_FATAL_FAILURE(openFilled([](platform::db::Connection& c) {
        fillStaff(c);
        c.execute("insert into my_plan (id,parentid,project,person,datebegin,dateend,status) "
                  "values ('P4','P1','子计划丙','张三','2024-05-01','2024-05-31','F')");
    }));
    ASSERT_TRUE(openPlan(QStringLiteral("岚舟项目")));
    DBGridTen* grid = controls().grid(RecordGrid::Plan);
    const int left = recordRow("P3");
    const int right = recordRow("P4");
    ASSERT_TRUE(left >= 0 && right >= 0);
    // The left click makes P3 current, as the assertion checks, before the right click goes to P4.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      FilledWindowFixture::rowCentre(grid, left));
    ASSERT_EQ(workspace().rsCorvel.field("id").asString(), QStringLiteral("P3"));
    QString assigned;
    whenModal<TFormProject>([&assigned](TFormProject& dialog) {
        assigned = dialog.PlanId;
        doubleClick(dialog.DBGridUnAuthorized, 0);
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    chooseFromContextMenu(grid, FilledWindowFixture::rowCentre(grid, right), controls().PopupMenu,
                          controls().item(PopupItem::PlanAssigned));
    // The right-clicked row decides the plan.
    EXPECT_EQ(assigned, QStringLiteral("P4"));
    EXPECT_EQ(stored("P4"), QStringList{"孙七@D2"});
    EXPECT_TRUE(stored("P3").isEmpty());
    EXPECT_EQ(grid->currentIndex().row(), right) << "the highlighted row is the one assigned";
}

TEST_F(PlanParticipantsTest, NeitherOthersNorAFinishedPlanGetTheDialog) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillStaff, QStringLiteral("李四")));
    ASSERT_TRUE(openPlan(QStringLiteral("岚舟项目")));
    expectNoDialog([this] {
        // The popup is prepared for the tree as a right click would prepare it, then the item is
        // triggered directly.
        form().commandStates().PopupMenuPopup({MenuSurface::TreeCorvel});
        controls().item(PopupItem::PlanAssigned)->trigger();
    });

    mainForm.reset();
    // A second main window is opened under the administrator login, for the finished plan P2.
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), QStringLiteral("581427")));
    platform::widgets::TreeNode* finished = openPlan(QStringLiteral("已完成"));
    ASSERT_TRUE(finished);
    form().commandStates().PopupMenuPopup({MenuSurface::TreeCorvel});
    EXPECT_TRUE(controls().item(PopupItem::PlanAssigned)->isVisible());
    // The item is visible but disabled, and triggering a disabled QAction does nothing.
    EXPECT_FALSE(controls().item(PopupItem::PlanAssigned)->isEnabled());
    expectNoDialog([this] { controls().item(PopupItem::PlanAssigned)->trigger(); });
    EXPECT_TRUE(stored("P2").isEmpty());
}
