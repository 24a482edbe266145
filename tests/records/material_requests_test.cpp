/*
 * Tests the material request workflow. A user requests material from the stock list through
 * TFormApplication, which checks quantity, remaining stock and project; the request then passes
 * the approval and issue lists, each needing its own right, or is rejected there, which deletes it
 * and returns its stock. Data is built around today with day(offset), so plan windows stay
 * relative to each run. Commands are chosen from a context menu opened on a grid row, or run from
 * a menu last opened elsewhere, to show that they act on the right-clicked row and check rights
 * whatever runs them.
 */
#include "controls/db_grid_ten.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/widgets/dc_tree.h"
#include "records/form_application.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using core::MenuSurface;
using core::PopupItem;
using core::RecordGrid;
using records::TFormApplication;

namespace {

const QString kPurchase = QStringLiteral("物料管理－采购日历");
const QString kStock = QStringLiteral("当前库存");
const QString kApproval = QStringLiteral("出库审核");
const QString kDelivery = QStringLiteral("出库交付");
// Both names hold quotes and must come back unchanged.
const QString kMaterial = QStringLiteral("轴承 ' or '1'='1");
const QString kClosingPlan = QStringLiteral("收尾' or '1'='1");
const QString kStockShort = QStringLiteral("申领数量大于库存数量，申领失败！");
const QString kQuantityTooSmall = QStringLiteral("申领数量必须大于1，申领失败！");
const QString kNoProject = QStringLiteral("必须输入所属项目！");

// ISO date offset days from today, matching the stored date text.
QString day(int offset) {
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// One material with 4 in stock, and the plans around today in which the
// built-in administrator takes part: running, ending today, beginning
// tomorrow, finished; and one in which only 李四 takes part.
void fillWorkflow(platform::db::Connection& c) {
    // L1 has 4 in stock at 12.5 each.
    c.execute("insert into my_library (id,c1,c2,c3,mc,ph,sl,jg,rqcg) values (?,?,?,?,?,?,?,?,?)",
              {"L1", "机械", "轴承", "深沟", kMaterial, "6204-2RS", 4, 12.5, day(-20)});
    const QString plan =
        QStringLiteral("insert into my_plan (id,parentid,project,person,datebegin,dateend,status) "
                       "values (?,'01',?,'张三',?,?,?)");
    // P1 runs today, P2 ends today, P3 begins tomorrow, P4 is finished (status T), P5 includes
    // only 李四.
    c.execute(plan, {"P1", "岚舟项目", day(-3), day(3), "F"});
    c.execute(plan, {"P2", kClosingPlan, day(-10), day(0), "F"});
    c.execute(plan, {"P3", "明日开工", day(1), day(5), "F"});
    c.execute(plan, {"P4", "已完成", day(-3), day(3), "T"});
    c.execute(plan, {"P5", "别人的项目", day(-3), day(3), "F"});
    // The doubled quote in the SQL literal stores the department as O'Neil 部.
    c.execute("insert into my_department (id,department) values ('D1','研发部'),"
              "('D2','O''Neil 部')");
    c.execute("insert into my_friend (id,name,class) values ('F1','张三','A'),('F2','李四','B'),"
              "('F6','孙七','D')");
    // One row per friend with the given name is inserted, none if no such friend exists.
    const QString member = QStringLiteral("insert into my_project (id,projectid,friendid,"
                                          "departmentid) select ?,?,id,? from my_friend "
                                          "where name=?");
    c.execute(member, {"J1", "P1", "D1", "tesmora"});
    // tesmora takes part in P2 through D2, so a request for P2 takes that department.
    c.execute(member, {"J2", "P2", "D2", "tesmora"});
    c.execute(member, {"J3", "P3", "D1", "tesmora"});
    c.execute(member, {"J4", "P4", "D1", "tesmora"});
    c.execute(member, {"J5", "P5", "D1", "李四"});
}

// The above with a request of 1 by 李四, made yesterday.
void fillWithRequest(platform::db::Connection& c) {
    fillWorkflow(c);
    // R1 reserves 1 of L1's 4, so stockOf reads 3 before any action.
    c.execute("insert into my_application (id,bb,bm,sl,xm,sq,rqsq) values (?,?,?,?,?,?,?)",
              {"{R1}", "L1", "研发部", 1, "别人的项目", "李四", day(-1)});
}

// The above with 张三's request of 2 beside 李四's, made the same day, and a
// second material in the same category.
void fillTwoRequests(platform::db::Connection& c) {
    fillWithRequest(c);
    c.execute("insert into my_application (id,bb,bm,sl,xm,sq,rqsq) values (?,?,?,?,?,?,?)",
              {"{R2}", "L1", "研发部", 2, "岚舟项目", "张三", day(-1)});
    c.execute("insert into my_library (id,c1,c2,c3,mc,ph,sl,jg,rqcg) values (?,?,?,?,?,?,?,?,?)",
              {"L2", "机械", "轴承", "深沟", "垫圈", "M8", 9, 0.5, day(-20)});
}

struct Request {
    QString quantity;
    // submit presses Down project+1 times; -1 presses none and keeps the current choice.
    int project = -1; // the item chosen in the project list; -1 for none
};

class MaterialRequestTest : public FilledWindowFixture {
protected:
    controls::DBGridTen* grid(RecordGrid which) { return controls().grid(which); }

    // Rows are hit on the first visible column, since a hidden column has no area on screen.
    QPoint rowCentre(RecordGrid which, int row) {
        controls::DBGridTen* g = grid(which);
        int column = 0;
        while (g->isColumnHidden(column))
            ++column;
        return g->visualRect(g->model()->index(row, column)).center();
    }

    void choose(RecordGrid which, PopupItem item, int row = 0) {
        chooseFromContextMenu(grid(which), rowCentre(which, row), controls().PopupMenu,
                              controls().item(item));
    }

    // The item run from a menu last opened on the grid, as a key or a stale
    // menu would run it.
    void runStale(RecordGrid which, PopupItem item) {
        // Records the grid as the surface the menu last opened on, then triggers the item with no
        // menu shown.
        form().commandStates().PopupMenuPopup({MenuSurface::Grid, which});
        controls().item(item)->trigger();
    }

    void relogin(const QString& user) {
        mainForm.reset();
        // Replaces the main window with a new login on the same database.
        ASSERT_TRUE(openMainWindow(user, QStringLiteral("581427")));
    }

    // Types the entries and submits; the dialog's hint afterwards.
    static QString submit(TFormApplication& dialog, const Request& request) {
        // Ctrl+A then Backspace clears the quantity before typing.
        QTest::keyClick(dialog.FlatInteger, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.FlatInteger, Qt::Key_Backspace);
        QTest::keyClicks(dialog.FlatInteger, request.quantity);
        for (int i = 0; i <= request.project; ++i)
            QTest::keyClick(dialog.ComboBoxXM, Qt::Key_Down);
        QTest::mouseClick(dialog.BtnApplication, Qt::LeftButton);
        return dialog.LblHint->text();
    }

    // The request dialog opened on the first material of the stock list,
    // `act` run on it.
    void requestFromStock(std::function<void(TFormApplication&)> act) {
        ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kStock}));
        // Registered before the menu so the modal dialog is handled when it opens.
        whenModal<TFormApplication>(std::move(act));
        choose(RecordGrid::Library, PopupItem::Application);
    }

    // count is the number of matching rows; the fields come from the first row, and none are added
    // when nothing matches.
    QVariantMap storedRequest(const QString& where = QStringLiteral("1=1")) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("select * from my_application where ") + where);
        q.open();
        QVariantMap row;
        row[QStringLiteral("count")] = q.recordCount();
        for (int i = 0; i < q.fieldCount() && !q.isEmpty(); ++i)
            row[q.fieldName(i)] = q.field(i).value();
        return row;
    }

    // sy is the remaining stock, which counts requests still open.
    qlonglong stockOf(const QString& id) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("select sy from qs_library where id='%1'").arg(id));
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_F(MaterialRequestTest, AShortStockIsRefusedThenTwoAreRequestedApprovedAndIssued) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWorkflow));
    requestFromStock([this](TFormApplication& dialog) {
        EXPECT_EQ(dialog.LabelCaption->text(), QStringLiteral("物料报领 - 申请"));
        EXPECT_EQ(dialog.LblMC->text(), QStringLiteral("物料名称：") + kMaterial);
        EXPECT_EQ(dialog.LblPH->text(), QStringLiteral("物料牌号：6204-2RS"));
        EXPECT_EQ(dialog.LblHint->text(), QStringLiteral("操作提示"));
        // 5 is more than the 4 in stock.
        EXPECT_EQ(submit(dialog, {"5", 0}), kStockShort);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(storedRequest()["count"].toInt(), 0);
        EXPECT_TRUE(dialog.grab().save(file.folder() + QStringLiteral("/物料申领.png")));
        // The first submit already chose project 0, which stays.
        submit(dialog, {"2", -1}); // the project stays chosen
    });
    const QVariantMap request = storedRequest();
    ASSERT_EQ(request["count"].toInt(), 1);
    EXPECT_EQ(request["bb"].toString(), QStringLiteral("L1"));
    EXPECT_EQ(request["sl"].toInt(), 2);
    EXPECT_EQ(request["xm"].toString(), QStringLiteral("岚舟项目"));
    EXPECT_EQ(request["bm"].toString(), QStringLiteral("研发部"));
    EXPECT_EQ(request["sq"].toString(), QStringLiteral("tesmora"));
    EXPECT_EQ(request["rqsq"].toString(), day(0));
    EXPECT_TRUE(request["sh"].isNull());
    // 38 characters is the length of a GUID in braces.
    EXPECT_EQ(request["id"].toString().size(), 38);
    // The summary counts the reserved stock at once; the grid shows it once shown again.
    EXPECT_EQ(statusText(), QStringLiteral(" 1种物料共计2件，价值25.00元。"));
    EXPECT_EQ(workspace().rsCorvel.field("sy").asInteger(), 4);

    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    choose(RecordGrid::Application, PopupItem::Approve);
    EXPECT_EQ(storedRequest()["sh"].toString(), QStringLiteral("tesmora"));
    EXPECT_EQ(storedRequest()["rqsh"].toString(), day(0));
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 0) << "the list is read again";
    EXPECT_EQ(statusText(), QStringLiteral(" 0种物料共计0件，价值0.00元。"));

    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kDelivery}));
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    choose(RecordGrid::Application, PopupItem::Complete);
    EXPECT_EQ(storedRequest()["ck"].toString(), QStringLiteral("tesmora"));
    EXPECT_EQ(storedRequest()["rqck"].toString(), day(0));
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 0);
    // Issuing leaves 4 − 2 = 2.
    EXPECT_EQ(stockOf("L1"), 2);
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kStock}));
    EXPECT_EQ(workspace().rsCorvel.field("sy").asInteger(), 2);
}

struct RefusalCase {
    const char* name;
    Request request;
    QString hint;
};

// Names each case in test output.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestRefusalTest : public MaterialRequestTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RequestRefusalTest, TheHintLineRefusesAndTheDialogStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWorkflow));
    requestFromStock([](TFormApplication& dialog) {
        EXPECT_EQ(submit(dialog, GetParam().request), GetParam().hint);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(storedRequest()["count"].toInt(), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "no message box";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RequestRefusalTest,
    ::testing::Values(RefusalCase{"OneMoreThanTheStock", {"5", 0}, kStockShort},
                      RefusalCase{"Zero", {"0", 0}, kQuantityTooSmall},
                      RefusalCase{"Nothing", {"", 0}, kQuantityTooSmall},
                      // The stock is tested before the project.
                      RefusalCase{"NoProjectAndTooMany", {"9", -1}, kStockShort},
                      RefusalCase{"NoProject", {"4", -1}, kNoProject}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialRequestTest, TheWholeStockIsAcceptedAndThenNothingIsLeft) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWorkflow));
    // The whole stock of 4 is accepted.
    requestFromStock([](TFormApplication& dialog) { submit(dialog, {"4", 0}); });
    EXPECT_EQ(storedRequest()["sl"].toInt(), 4);
    EXPECT_EQ(stockOf("L1"), 0);
    // The grid still shows the old stock; the stock read at submitting is 0.
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    whenModal<TFormApplication>([](TFormApplication& dialog) {
        // The grid still shows 4, but the stock read at submitting is 0, so even 1 is refused.
        EXPECT_EQ(submit(dialog, {"1", 0}), kStockShort);
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
    });
    choose(RecordGrid::Library, PopupItem::Application);
    EXPECT_EQ(storedRequest()["count"].toInt(), 1);
}

TEST_F(MaterialRequestTest, OnlyOpenPlansRunningTodayInWhichTheUserTakesPartAreOffered) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWorkflow));
    requestFromStock([](TFormApplication& dialog) {
        QStringList items;
        for (int i = 0; i < dialog.ComboBoxXM->count(); ++i)
            items << dialog.ComboBoxXM->itemText(i);
        // P2 ends today and is still offered; P3 starts tomorrow, P4 is finished, P5 lacks
        // tesmora.
        EXPECT_EQ(items, (QStringList{"岚舟项目", kClosingPlan}));
        EXPECT_EQ(dialog.ComboBoxXM->currentIndex(), -1);
        // 513 does not fit the range: its last digit is not taken.
        QTest::keyClick(dialog.FlatInteger, Qt::Key_Backspace);
        QTest::keyClicks(dialog.FlatInteger, "513");
        EXPECT_EQ(dialog.FlatInteger->text(), QStringLiteral("51"));
        // Index 1 picks kClosingPlan, whose membership goes through D2.
        submit(dialog, {"3", 1});
    });
    const QVariantMap request = storedRequest();
    EXPECT_EQ(request["xm"].toString(), kClosingPlan);
    EXPECT_EQ(request["bm"].toString(), QStringLiteral("O'Neil 部"));
    EXPECT_EQ(request["sl"].toInt(), 3);
}

TEST_F(MaterialRequestTest, AUserInNoPlanMustNameAProject) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWorkflow, QStringLiteral("孙七")));
    requestFromStock([](TFormApplication& dialog) {
        // 孙七 takes part in no plan, so the list is empty and any submit lacks a project.
        EXPECT_EQ(dialog.ComboBoxXM->count(), 0);
        EXPECT_EQ(submit(dialog, {"1", 0}), kNoProject);
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(storedRequest()["count"].toInt(), 0);
}

TEST_F(MaterialRequestTest, ApprovalAndIssueNeedTheirRightsWhateverRunsThem) {
    // 李四 may neither approve nor reject.
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWithRequest, QStringLiteral("李四")));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    for (PopupItem item : {PopupItem::Approve, PopupItem::Reject}) {
        // Run from a menu last opened on the grid, the items stay invisible and change nothing.
        runStale(RecordGrid::Application, item);
        EXPECT_FALSE(controls().item(item)->isVisible());
    }
    EXPECT_TRUE(storedRequest()["sh"].isNull());
    EXPECT_EQ(storedRequest()["count"].toInt(), 1);

    // A manager approves, but neither issues nor rejects an approved request.
    ASSERT_NO_FATAL_FAILURE(relogin(QStringLiteral("张三")));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    // Not from a menu that opened on the tree.
    form().commandStates().PopupMenuPopup({MenuSurface::TreeCorvel});
    controls().item(PopupItem::Approve)->trigger();
    EXPECT_TRUE(storedRequest()["sh"].isNull());
    choose(RecordGrid::Application, PopupItem::Approve);
    EXPECT_EQ(storedRequest()["sh"].toString(), QStringLiteral("张三"));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kDelivery}));
    ASSERT_EQ(workspace().rsCorvel.recordCount(), 1);
    // 张三 approves but may neither issue nor reject once approved.
    for (PopupItem item : {PopupItem::Complete, PopupItem::Reject})
        runStale(RecordGrid::Application, item);
    EXPECT_TRUE(storedRequest()["ck"].isNull());
    EXPECT_EQ(storedRequest()["count"].toInt(), 1);

    ASSERT_NO_FATAL_FAILURE(relogin(QStringLiteral("孙七")));
    // 孙七 issues, and each step keeps its own user.
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kDelivery}));
    choose(RecordGrid::Application, PopupItem::Complete);
    const QVariantMap issued = storedRequest();
    EXPECT_EQ(issued["sq"].toString(), QStringLiteral("李四"));
    EXPECT_EQ(issued["sh"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(issued["ck"].toString(), QStringLiteral("孙七"));
    EXPECT_EQ(issued["rqck"].toString(), day(0));
}

TEST_F(MaterialRequestTest, RejectingDeletesTheRequestAndGivesItsStockBack) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWithRequest));
    // 3 with R1 open, 4 after rejecting it.
    EXPECT_EQ(stockOf("L1"), 3);
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    choose(RecordGrid::Application, PopupItem::Reject);
    EXPECT_EQ(storedRequest()["count"].toInt(), 0);
    EXPECT_EQ(stockOf("L1"), 4);
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 0);
}

TEST_F(MaterialRequestTest, AnApprovedRequestIsRejectedAtDelivery) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillWithRequest, QStringLiteral("孙七")));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    // 孙七 cannot approve, even from a stale menu.
    runStale(RecordGrid::Application, PopupItem::Approve); // not the keeper's to approve
    EXPECT_TRUE(storedRequest()["sh"].isNull());
    ASSERT_NO_FATAL_FAILURE(relogin(QStringLiteral("张三")));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kApproval}));
    choose(RecordGrid::Application, PopupItem::Approve);
    ASSERT_NO_FATAL_FAILURE(relogin(QStringLiteral("孙七")));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kDelivery}));
    // One approved piece at 12.50 is listed for delivery.
    EXPECT_EQ(statusText(), QStringLiteral(" 1种物料共计1件，价值12.50元。"));
    choose(RecordGrid::Application, PopupItem::Reject);
    EXPECT_EQ(storedRequest()["count"].toInt(), 0);
    EXPECT_EQ(stockOf("L1"), 4);
    EXPECT_EQ(statusText(), QStringLiteral(" 0种物料共计0件，价值0.00元。"));
}

struct PointedCase {
    const char* name;
    QString list;
    // approved sets both requests approved first, so they appear in the delivery list.
    bool approved; // both requests approved first
    PopupItem item;
    const char* where; // picks the requests that the command reached or left
    QStringList picked;
};

void PrintTo(const PointedCase& c, std::ostream* os) {
    *os << c.name;
}

class ActsOnTheRightClickedRequest : public MaterialRequestTest,
                                     public ::testing::WithParamInterface<PointedCase> {};

// 张三's row clicked, 李四's right-clicked: the command takes 李四's.
TEST_P(ActsOnTheRightClickedRequest, NotTheOneClickedBefore) {
    const PointedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillTwoRequests));
    if (c.approved)
        workspace().ADOConnection.execute("update my_application set sh='张三',rqsh=?", {day(0)});
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, c.list}));
    // In this list's record set the bb field holds the request id, as the check after the click
    // shows.
    const int left = recordRow("{R2}", "bb");
    const int right = recordRow("{R1}", "bb");
    ASSERT_TRUE(left >= 0 && right >= 0);
    QTest::mouseClick(grid(RecordGrid::Application)->viewport(), Qt::LeftButton, {},
                      rowCentre(RecordGrid::Application, left));
    ASSERT_EQ(workspace().rsCorvel.field("bb").asString(), QStringLiteral("{R2}"));
    choose(RecordGrid::Application, c.item, right);
    // Approve and Issue must reach only R1; both rejections must leave only R2.
    EXPECT_EQ(ids("my_application", QString::fromUtf8(c.where)), c.picked);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ActsOnTheRightClickedRequest,
    ::testing::Values(
        PointedCase{"Approve", kApproval, false, PopupItem::Approve, "sh is not null", {"{R1}"}},
        PointedCase{"Reject", kApproval, false, PopupItem::Reject, "1=1", {"{R2}"}},
        PointedCase{"RejectApproved", kDelivery, true, PopupItem::Reject, "1=1", {"{R2}"}},
        PointedCase{"Issue", kDelivery, true, PopupItem::Complete, "ck is not null", {"{R1}"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialRequestTest, TheRightClickedMaterialIsTheOneRequested) {
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillTwoRequests));
    ASSERT_TRUE(select(controls().TreeCorvel, {kPurchase, kStock}));
    const int left = recordRow("L2");
    const int right = recordRow("L1");
    ASSERT_TRUE(left >= 0 && right >= 0);
    // L2 is clicked, L1 is right-clicked, and the dialog must name L1's material.
    QTest::mouseClick(grid(RecordGrid::Library)->viewport(), Qt::LeftButton, {},
                      rowCentre(RecordGrid::Library, left));
    QString requested;
    whenModal<TFormApplication>([&requested](TFormApplication& dialog) {
        requested = dialog.LblMC->text();
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
    });
    choose(RecordGrid::Library, PopupItem::Application, right);
    EXPECT_EQ(requested, QStringLiteral("物料名称：") + kMaterial);
}

} // namespace
