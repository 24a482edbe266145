#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/bootstrap.h"
#include "core/node_kind.h"
#include "core/open_main_form.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"
#include "support/sample_data.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTest>

using namespace core;
using platform::widgets::TreeNode;

namespace {

class ViewDispatchTest : public ProgramFolderFixture {
protected:
    void SetUp() override {
        QString role;
        ASSERT_FALSE(OpenDatabaseAndLogin(file.connectionString(), "nobody", "x", role));
        platform::db::Connection c;
        c.setConnectionString(file.connectionString());
        c.open();
        fillSampleData(c);
    }

    void open(const QString& user) {
        QString role;
        ASSERT_TRUE(OpenDatabaseAndLogin(file.connectionString(), user, "581427", role));
        form = OpenMainForm(file.connectionString(), role, file.path(), user, "581427");
        ASSERT_TRUE(form);
        form->show();
        form->CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    }

    TreeNode* node(const QString& text) {
        for (TreeNode* n = form->TreeCorvel->firstRoot(); n; n = n->nextInTree())
            if (n->text() == text)
                return n;
        return nullptr;
    }

    QStringList shownIds() {
        QStringList ids;
        platform::db::Query& q = form->workspace().rsCorvel;
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asString();
        return ids;
    }

    QStringList filterLabels() {
        QStringList labels;
        for (int i = 0; i < form->ComboBoxFieldName->count(); ++i)
            labels << form->ComboBoxFieldName->itemText(i);
        return labels;
    }

    std::unique_ptr<TFormMain> form;
};

} // namespace

TEST_F(ViewDispatchTest, OpeningShowsThePlanCalendar) {
    open("tesmora");
    EXPECT_EQ(form->FCurrentNode.get(), form->TreeCorvel->firstRoot());
    EXPECT_EQ(form->PanelWork->currentWidget(), form->PanelCnCalendar);
    EXPECT_EQ(form->CnCalendar->ColorDateBG(), QColor(235, 235, 235));
}

TEST_F(ViewDispatchTest, ClickingANodeShowsItsGridFilterFieldsAndRows) {
    open("王五");
    form->TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->TreeCorvel->setSelectedNode(node("今日账目"));
    TreeNode* week = node("本周账目");
    ASSERT_TRUE(week);
    form->workspace().LoginState.FilterText = "amount>0";
    form->workspace().rsCorvel.setSort("Amount ASC");
    const QRect rect = form->TreeCorvel->visualItemRect(week);
    QTest::mouseClick(form->TreeCorvel->viewport(), Qt::LeftButton, {}, rect.center());

    EXPECT_EQ(form->FCurrentNode.get(), week);
    EXPECT_EQ(form->PanelWork->currentWidget(), form->PanelCorvel);
    EXPECT_EQ(form->PanelGrids->currentWidget(), form->DBGridMoney);
    EXPECT_EQ(shownIds(), QStringList({"M2", "M1"}));
    EXPECT_EQ(filterLabels().first(), "记账日期");
    EXPECT_TRUE(form->workspace().LoginState.FilterText.isEmpty());
    EXPECT_TRUE(form->workspace().rsCorvel.sort().isEmpty());
    EXPECT_TRUE(form->PanelEditMoney->isVisibleTo(form->PanelEdit));
    EXPECT_FALSE(form->PanelEditPlan->isVisibleTo(form->PanelEdit));
    EXPECT_TRUE(week->isReadOnly());
    EXPECT_EQ(form->viewDispatch().printedGrid(), form->DBGridMoney);
    form->DBGridMoney->query()->first();
    EXPECT_EQ(form->DBGridMoney->query()->field("Amount").displayText(), "-2500.00");
}

TEST_F(ViewDispatchTest, MovingTheCalendarAndReselectingReRunsTheView) {
    open("王五");
    form->TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->TreeCorvel->setSelectedNode(node("今日账目"));
    EXPECT_EQ(shownIds(), QStringList({"M1"}));
    form->CnCalendar->SetCalendarDate(QDate(2024, 5, 18));
    form->viewDispatch().TreeChange(form->TreeCorvel, node("今日账目"));
    EXPECT_EQ(shownIds(), QStringList({"M2"}));
}

TEST_F(ViewDispatchTest, FileGridShowsReviewColumnsByRoleAndOwnership) {
    open("李四");
    TreeNode* uploads = node("资料管理－上传日历");
    form->TreeCorvel->expandNode(uploads);
    form->TreeCorvel->expandNode(node("资料管理"));
    TreeNode* folder = node("设计文档");
    ASSERT_TRUE(folder);
    form->TreeCorvel->setSelectedNode(folder);
    controls::DBGridTen* grid = form->DBGridFile;
    EXPECT_EQ(form->PanelGrids->currentWidget(), grid);
    auto column = [&](const char* field) {
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i).fieldName == QLatin1String(field))
                return grid->column(i);
        return controls::GridColumn{};
    };
    EXPECT_FALSE(column("sumreader").visible) << "another user's folder, role B";
    EXPECT_EQ(column("score").title, "我的评分");
    EXPECT_TRUE(folder->isReadOnly());
    EXPECT_TRUE(form->TreeCorvel->multiSelect());
}

TEST_F(ViewDispatchTest, EngineErrorIsReportedAndTheNodeStaysCurrent) {
    {
        platform::db::Connection c;
        c.setConnectionString(file.connectionString());
        c.open();
        c.execute("drop view qs_bank");
        c.execute("create view qs_bank as select missing_rate() as id");
    }
    open("王五");
    form->TreeCorvel->expandNode(node("迷你财务－财务日历"));
    dialogs.asked.clear();
    TreeNode* bank = node("银行帐号");
    form->TreeCorvel->setSelectedNode(bank);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].text.contains("missing_rate")) << dialogs.asked[0].text.toStdString();
    EXPECT_EQ(form->FCurrentNode.get(), bank);
}

TEST_F(ViewDispatchTest, RemovedCurrentNodeIsForgotten) {
    open("tesmora");
    TreeNode* staff = node("人力资源－生日日历");
    form->TreeCorvel->expandNode(staff);
    TreeNode* department = node("研发部");
    form->TreeCorvel->setSelectedNode(department);
    EXPECT_EQ(shownIds(), QStringList({"F1", "F2"}));
    EXPECT_FALSE(department->isReadOnly());
    form->TreeCorvel->removeNode(department);
    EXPECT_NE(form->FCurrentNode.get(), nullptr) << "the neighbour selected after the removal";
    EXPECT_NE(form->FCurrentNode.get()->text(), QStringLiteral("研发部"));
}

TEST_F(ViewDispatchTest, GridWidthsSurviveARestart) {
    open("tesmora");
    form->TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->TreeCorvel->setSelectedNode(node("今日账目"));
    form->DBGridMoney->horizontalHeader()->resizeSection(2, 150);
    dialogs.answer(true);
    ASSERT_TRUE(form->close());
    form.reset();
    open("tesmora");
    EXPECT_EQ(form->DBGridMoney->column(2).width, 150);
}
