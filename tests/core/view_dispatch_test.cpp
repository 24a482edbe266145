/*
 * Checks how picking a node in the main tree chooses the work panel, grid, filter fields, edit
 * panel and rows, using sample data in a database file. The fixture fills the file, and open logs
 * a user in, builds the main window and pins the calendar date, so date-based nodes give fixed
 * rows. node finds tree entries by text, while shownIds and filterLabels read back what the view
 * put in the shared query and the filter box.
 */
#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/bootstrap.h"
#include "core/node_kind.h"
#include "core/open_main_form.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"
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
        // The login as an unknown account must fail before the file is filled. The file is then
        // opened directly and sample data written into it.
        ASSERT_FALSE(OpenDatabaseAndLogin(file.connectionString(), "nobody", "x", role));
        platform::db::Connection c;
        file.open(c);
        fillSampleData(c);
    }

    void open(const QString& user) {
        QString role;
        // The sample accounts used here share this password. The role the login returns is passed
        // on to the main form.
        ASSERT_TRUE(OpenDatabaseAndLogin(file.connectionString(), user, "581427", role));
        form = OpenMainForm(file.connectionString(), role, file.path(), user, "581427",
                            &records::CreateRecordHooks);
        ASSERT_TRUE(form);
        form->show();
        // Pinning the date to 15 May 2024 fixes what the calendar nodes show, such as M1 for
        // today's entries.
        form->controls().CnCalendar->SetCalendarDate(QDate(2024, 5, 15));
    }

    TreeNode* node(const QString& text) {
        // Walks the tree in order and returns the first node whose text matches, or null when none
        // does.
        for (TreeNode* n = form->controls().TreeCorvel->firstRoot(); n; n = n->nextInTree())
            if (n->text() == text)
                return n;
        return nullptr;
    }

    QStringList shownIds() {
        QStringList ids;
        // Reads the first field of each row of the shared query from the first row on, moving its
        // cursor.
        platform::db::Query& q = form->workspace().rsCorvel;
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asString();
        return ids;
    }

    QStringList filterLabels() {
        QStringList labels;
        for (int i = 0; i < form->controls().ComboBoxFieldName->count(); ++i)
            labels << form->controls().ComboBoxFieldName->itemText(i);
        return labels;
    }

    std::unique_ptr<TFormMain> form;
};

} // namespace

TEST_F(ViewDispatchTest, OpeningShowsThePlanCalendar) {
    open("tesmora");
    EXPECT_EQ(form->workspace().FCurrentNode.get(), form->controls().TreeCorvel->firstRoot());
    EXPECT_EQ(form->controls().PanelWork->currentWidget(), form->controls().PanelCnCalendar);
    EXPECT_EQ(form->controls().CnCalendar->ColorDateBG(), QColor(235, 235, 235));
}

TEST_F(ViewDispatchTest, ClickingANodeShowsItsGridFilterFieldsAndRows) {
    open("王五");
    form->controls().TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->controls().TreeCorvel->setSelectedNode(node("今日账目"));
    TreeNode* week = node("本周账目");
    ASSERT_TRUE(week);
    // A filter and a sort are set before the click to show that choosing a node clears both.
    form->workspace().LoginState.FilterText = "amount>0";
    form->workspace().rsCorvel.setSort("Amount ASC");
    const QRect rect = form->controls().TreeCorvel->visualItemRect(week);
    // A real click at the centre of the node's rectangle, taking the mouse path rather than
    // setSelectedNode.
    QTest::mouseClick(form->controls().TreeCorvel->viewport(), Qt::LeftButton, {}, rect.center());

    EXPECT_EQ(form->workspace().FCurrentNode.get(), week);
    EXPECT_EQ(form->controls().PanelWork->currentWidget(), form->controls().PanelCorvel);
    EXPECT_EQ(form->controls().PanelGrids->currentWidget(),
              form->controls().grid(core::RecordGrid::Money));
    // The week holds two entries, M2 and M1, while today shows only M1.
    EXPECT_EQ(shownIds(), QStringList({"M2", "M1"}));
    EXPECT_EQ(filterLabels().first(), "记账日期");
    EXPECT_TRUE(form->workspace().LoginState.FilterText.isEmpty());
    EXPECT_TRUE(form->workspace().rsCorvel.sort().isEmpty());
    EXPECT_TRUE(
        form->controls().panel(core::EditPanel::Money)->isVisibleTo(form->controls().PanelEdit));
    EXPECT_FALSE(
        form->controls().panel(core::EditPanel::Plan)->isVisibleTo(form->controls().PanelEdit));
    EXPECT_TRUE(week->isReadOnly());
    EXPECT_EQ(form->viewDispatch().printedGrid(), form->controls().grid(core::RecordGrid::Money));
    // Reads the amount of the first row through the grid's own query, displayed with two decimals.
    form->controls().grid(core::RecordGrid::Money)->query()->first();
    EXPECT_EQ(
        form->controls().grid(core::RecordGrid::Money)->query()->field("Amount").displayText(),
        "-2500.00");
}

TEST_F(ViewDispatchTest, MovingTheCalendarAndReselectingReRunsTheView) {
    open("王五");
    form->controls().TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->controls().TreeCorvel->setSelectedNode(node("今日账目"));
    EXPECT_EQ(shownIds(), QStringList({"M1"}));
    // After the date moves, TreeChange on the same node re-runs the view, and today's entries
    // become M2.
    form->controls().CnCalendar->SetCalendarDate(QDate(2024, 5, 18));
    form->viewDispatch().TreeChange(form->controls().TreeCorvel, node("今日账目"));
    EXPECT_EQ(shownIds(), QStringList({"M2"}));
}

TEST_F(ViewDispatchTest, FileGridShowsReviewColumnsByRoleAndOwnership) {
    open("李四");
    TreeNode* uploads = node("资料管理－上传日历");
    form->controls().TreeCorvel->expandNode(uploads);
    form->controls().TreeCorvel->expandNode(node("资料管理"));
    TreeNode* folder = node("设计文档");
    ASSERT_TRUE(folder);
    form->controls().TreeCorvel->setSelectedNode(folder);
    controls::DBGridTen* grid = form->controls().grid(core::RecordGrid::File);
    EXPECT_EQ(form->controls().PanelGrids->currentWidget(), grid);
    // Finds a column by field name. A missing column comes back as a default GridColumn.
    auto column = [&](const char* field) {
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i).fieldName == QLatin1String(field))
                return grid->column(i);
        return controls::GridColumn{};
    };
    EXPECT_FALSE(column("sumreader").visible) << "another user's folder, role B";
    // The score column keeps its title on another user's folder.
    EXPECT_EQ(column("score").title, "我的评分");
    EXPECT_TRUE(folder->isReadOnly());
    EXPECT_TRUE(form->controls().TreeCorvel->multiSelect());
}

TEST_F(ViewDispatchTest, EngineErrorIsReportedAndTheNodeStaysCurrent) {
    {
        platform::db::Connection c;
        file.open(c);
        // Replaces the bank view with one calling a function that does not exist, so running it
        // fails inside the engine.
        c.execute("drop view qs_bank");
        c.execute("create view qs_bank as select missing_rate() as id");
    }
    open("王五");
    form->controls().TreeCorvel->expandNode(node("迷你财务－财务日历"));
    dialogs.asked.clear();
    TreeNode* bank = node("银行帐号");
    form->controls().TreeCorvel->setSelectedNode(bank);
    // Exactly one dialog reports the failure with the engine's text, and the failing node still
    // becomes current.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].text.contains("missing_rate"))
        << dialogs.asked[0].text.toStdString();
    EXPECT_EQ(form->workspace().FCurrentNode.get(), bank);
}

TEST_F(ViewDispatchTest, RemovedCurrentNodeIsForgotten) {
    open("tesmora");
    TreeNode* staff = node("人力资源－生日日历");
    form->controls().TreeCorvel->expandNode(staff);
    TreeNode* department = node("研发部");
    form->controls().TreeCorvel->setSelectedNode(department);
    EXPECT_EQ(shownIds(), QStringList({"F1", "F2"}));
    EXPECT_FALSE(department->isReadOnly());
    // Removing the current node selects a neighbour, and the current node follows it rather than
    // pointing at the removed one.
    form->controls().TreeCorvel->removeNode(department);
    EXPECT_NE(form->workspace().FCurrentNode.get(), nullptr)
        << "the neighbour selected after the removal";
    EXPECT_NE(form->workspace().FCurrentNode.get()->text(), QStringLiteral("研发部"));
}

TEST_F(ViewDispatchTest, GridWidthsSurviveARestart) {
    open("tesmora");
    form->controls().TreeCorvel->expandNode(node("迷你财务－财务日历"));
    form->controls().TreeCorvel->setSelectedNode(node("今日账目"));
    // The close needs a yes to the quit question. The reopened window then shows column 2 at 150.
    form->controls().grid(core::RecordGrid::Money)->horizontalHeader()->resizeSection(2, 150);
    dialogs.answer(true);
    ASSERT_TRUE(form->close());
    form.reset();
    open("tesmora");
    EXPECT_EQ(form->controls().grid(core::RecordGrid::Money)->column(2).width, 150);
}

TEST_F(ViewDispatchTest, FileViewsShowTheUsersOwnReview) {
    {
        platform::db::Connection c;
        file.open(c);
        // The reader name doubles the quote, as SQL text requires, so the stored name is O'Neil 赵,
        // matching the login.
        c.execute("insert into my_reader (id,bb,reader,score,remark,atdate) values "
                  "('R3','X1','O''Neil 赵',90,'写得很好','2024-05-15')");
    }
    open("O'Neil 赵");
    form->controls().TreeCorvel->expandNode(node("资料管理－上传日历"));
    form->controls().TreeCorvel->expandNode(node("资料管理"));
    form->controls().TreeCorvel->expandNode(node("设计文档"));
    controls::DBGridTen* grid = form->controls().grid(core::RecordGrid::File);
    // Returns a column's title and the text of its first row, or two empty strings when the field
    // is missing.
    auto shown = [&](const char* field) {
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i).fieldName == QLatin1String(field))
                return std::make_pair(grid->column(i).title,
                                      grid->model()->index(0, i).data().toString());
        return std::make_pair(QString(), QString());
    };
    // The same single file row, with the user's own score and remark, is shown from the upload day
    // and week nodes, the folder and the file itself.
    for (const char* nodeText : {"今日上传", "本周上传", "设计文档", "需求.doc"}) {
        SCOPED_TRACE(nodeText);
        TreeNode* n = node(QString::fromUtf8(nodeText));
        ASSERT_TRUE(n);
        form->controls().TreeCorvel->setSelectedNode(n);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(shown("filen").second, "需求.doc");
        EXPECT_EQ(shown("score"), std::make_pair(QStringLiteral("我的评分"), QStringLiteral("90")));
        EXPECT_EQ(shown("remark"),
                  std::make_pair(QStringLiteral("我的评语"), QStringLiteral("写得很好")));
        EXPECT_EQ(shown("sumscore").second, "99");
    }
}

TEST_F(ViewDispatchTest, TheCursorOfTheRowsBeingLeftIsNotReadAsTheNewNodes) {
    open("tesmora");
    form->controls().TreeCorvel->setSelectedNode(node("人力资源－生日日历"));
    // A descending sort by name is left on the birthday rows. The project node's view must not
    // read that old cursor, so no error dialog appears and the node becomes current.
    form->workspace().rsCorvel.setSort("name DESC");
    form->controls().TreeCorvel->expandNode(node("计划安排－计划日历"));
    form->controls().TreeCorvel->setSelectedNode(node("项目管理"));
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.value(0).text.toStdString();
    EXPECT_EQ(form->workspace().FCurrentNode.get(), node("项目管理"));
}
