/*
 * Tests QueryTableModel, a Qt table model over a Query. Columns come from the query's fields, or
 * from a given column list matched to field names. Cells show display text using the labels and
 * formats set on the query, and the model follows requery, post, sort and close. It ties a
 * QTableView's current row to the query's current row in both directions and lets go of a query
 * that is deleted. When editable, it writes typed cells back through the query, holding them back
 * under batch updates. The fixture fills my_friend with three rows and opens the query ordered by
 * id.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/widgets/query_table_model.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using platform::db::Connection;
using platform::db::Query;
using platform::widgets::QueryColumn;
using platform::widgets::QueryTableModel;

namespace {

class QueryModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        file.open(connection);
        connection.execute("create table my_friend ([id] nvarchar(38) primary key not null, "
                           "[name] nvarchar(64), [post] nvarchar(64), [salary] float, "
                           "[birthday] datetime, [remark] memo)");
        const QVariantList rows[] = {
            {"{1}", "张三", "经理", 8000.5, "1980-03-05", "第一行\r\n第二行"},
            {"{2}", "O'Brien 李", "工程师", 6500.0, "1992-11-30", "' or '1'='1"},
            {"{3}", "王五", "会计", 5200.25, "1975-01-01", QVariant()},
        };
        // Rows are bound as parameters, so apostrophes and the CR LF in row {1} are stored as
        // given. Row {3} has a null remark.
        for (const QVariantList& row : rows)
            connection.execute("insert into my_friend values (?,?,?,?,?,?)", row);
        query.setSql("select id, name, post, salary, birthday, remark from my_friend order by id");
        query.open();
    }

    // Reads the display role as text.
    QString cell(const QAbstractItemModel& model, int row, int column) {
        return model.data(model.index(row, column)).toString();
    }

    DataFile file;
    Connection connection;
    Query query{connection};
};

TEST_F(QueryModelTest, ColumnsComeFromTheFieldsWithLabelsAndFormats) {
    query.setDisplayLabel("name", QStringLiteral("姓名"));
    // Format 0.00 shows 8000.5 as 8000.50 in the display role.
    query.setDisplayFormat("salary", "0.00");
    QueryTableModel model(&query);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    // A field without a display label has its field name as the header.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("post"));

    struct Case {
        int row, column;
        const char* text;
    };
    // The remark's CR LF shows as one space in the display text. The edit role checked at the end
    // keeps the raw line break. The null remark shows as empty text.
    const Case cases[] = {
        {0, 1, "张三"},       {1, 1, "O'Brien 李"},    {0, 3, "8000.50"},     {2, 3, "5200.25"},
        {0, 4, "1980-03-05"}, {0, 5, "第一行 第二行"}, {1, 5, "' or '1'='1"}, {2, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cell(model, c.row, c.column), QString::fromUtf8(c.text));
    }
    // The numeric column is right-aligned. Only the horizontal alignment bits are compared.
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::EditRole).toString(),
              QStringLiteral("第一行\r\n第二行"));
}

TEST_F(QueryModelTest, GivenColumnsMapFieldsByNameAndLeaveOthersEmpty) {
    QueryTableModel model(&query);
    // An empty field name gives a column with no field. Names match without regard to case, so
    // NAME maps to field 1.
    model.setColumns({{QString(), QStringLiteral("序号"), Qt::AlignCenter},
                      {QStringLiteral("NAME"), QStringLiteral("姓名")},
                      {QStringLiteral("project"), QStringLiteral("项目名称")},
                      {QStringLiteral("salary"), QStringLiteral("工资"), Qt::AlignRight}});
    ASSERT_EQ(model.columnCount(), 4);
    // fieldOf is -1 for columns with no field, and their cells are empty text.
    EXPECT_EQ(model.fieldOf(0), -1);
    EXPECT_EQ(model.fieldOf(1), 1);
    EXPECT_EQ(model.fieldOf(2), -1) << "a field the statement does not return";
    EXPECT_EQ(cell(model, 0, 0), QString());
    EXPECT_EQ(cell(model, 1, 1), QStringLiteral("O'Brien 李"));
    EXPECT_EQ(cell(model, 1, 2), QString());

    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    model.setColumnTitle(3, QStringLiteral("我的评分"));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("我的评分"));

    // The new statement returns project at index 1. Reopening maps the project column to it.
    query.setSql("select id, project, name from (select id, name, post as project from my_friend)");
    query.open();
    EXPECT_EQ(model.fieldOf(2), 1) << "fields are mapped again when the query reopens";
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("经理"));
}

TEST_F(QueryModelTest, FollowsRequeryPostAndSort) {
    QueryTableModel model(&query);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    connection.execute("insert into my_friend (id, name) values ('{4}', '赵六')");
    // Requery picks up the row inserted directly and resets the model once.
    query.requery();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(resets.count(), 1);

    query.moveTo(1);
    query.edit();
    query.field("post").setString(QStringLiteral("总工程师"));
    query.post();
    // Posting an edit reaches the model as dataChanged, and the cell shows the new value.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(cell(model, 1, 2), QStringLiteral("总工程师"));

    // Salary descending puts 张三 (8000.5) first, and 赵六, who has no salary, last.
    query.setSort("salary DESC");
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("张三"));
    EXPECT_EQ(cell(model, 3, 1), QStringLiteral("赵六"));

    query.close();
    // Closing the query leaves the model with no rows.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(QueryModelTest, LetsGoOfAQueryThatIsDestroyedFirst) {
    auto* scratch = new Query(connection);
    scratch->setSql("select name from my_friend");
    scratch->open();
    QueryTableModel model(scratch);
    QTableView view;
    view.setModel(&model);
    model.followCurrentRow(&view);
    ASSERT_EQ(model.rowCount(), 3);
    // Deleting the query clears the model's pointer, rows and columns. grab then paints the view
    // without reaching the deleted query.
    delete scratch;
    EXPECT_EQ(model.query(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    view.grab();
}

TEST_F(QueryModelTest, ViewGivenANewModelForgetsTheOldOne) {
    QTableView view;
    auto* first = new QueryTableModel(&query);
    view.setModel(first);
    first->followCurrentRow(&view);
    QueryTableModel second(&query);
    view.setModel(&second);
    second.followCurrentRow(&view);
    // The view now shows the second model. Deleting the first must not stop the view from
    // following the query's moves.
    delete first;
    view.show();
    query.moveTo(2);
    EXPECT_EQ(view.currentIndex().row(), 2);
}

// Many grids follow the one record query; only the one shown moves with
// each row, a hidden one catches up when it is shown.
TEST_F(QueryModelTest, AHiddenViewCatchesUpWhenShown) {
    QueryTableModel model(&query);
    QTableView view;
    view.setModel(&model);
    model.followCurrentRow(&view);
    query.moveTo(2);
    // A hidden view does not take the query's move until it is shown.
    EXPECT_NE(view.currentIndex().row(), 2);
    view.show();
    EXPECT_EQ(view.currentIndex().row(), 2);
}

TEST_F(QueryModelTest, CurrentRowFollowsBothWays) {
    QueryTableModel model(&query);
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    model.followCurrentRow(&view);
    view.resize(500, 200);
    view.show();
    // Waits until the window is exposed, so visual rects and clicks use real geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.currentIndex().row(), 0);

    query.moveTo(2);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

    const QRect second = view.visualRect(model.index(1, 1));
    // Clicking the second row moves the query to row 1, so its name field reads that record.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(query.currentRow(), 1);
    EXPECT_EQ(query.field("name").asString(), QStringLiteral("O'Brien 李"));

    // Key down moves the view, and the query follows to row 2.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(query.currentRow(), 2);

    // A sort keeps the query on its row, and the view goes with it.
    query.setSort("name ASC");
    EXPECT_EQ(view.currentIndex().row(), query.currentRow());
    // Query row 2 was 王五 before the sort, so the view's current row still shows 王五 after it.
    EXPECT_EQ(cell(model, view.currentIndex().row(), 1), QStringLiteral("王五"));

    // Rows replaced while controls are off reach the view once they are back on.
    query.disableControls();
    connection.execute("delete from my_friend where id = '{3}'");
    query.requery();
    // With {3} deleted, two rows remain and last puts the query on row 1. enableControls brings
    // both the reset and the move to the view.
    query.last();
    query.enableControls();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(query.currentRow(), 1);
}

} // namespace

TEST_F(QueryModelTest, AnEditableModelPostsTypedCellsAndLeavesEmptyColumnsAlone) {
    QueryTableModel model(&query);
    // Column 1 has no field, so it is never editable, and setData on it fails.
    model.setColumns(
        {{QStringLiteral("name"), QStringLiteral("姓名")}, {{}, QStringLiteral("序号")}});
    // Until setEditable(true), no cell is editable and setData is refused.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("赵六")));

    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("1")));
    // setData on row 1 moves the query there, edits and posts. The query ends in Browse on row 1,
    // and a separate query reads the stored text back unchanged.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("钱七' or '1'='1")));
    EXPECT_EQ(query.state(), Query::State::Browse);
    EXPECT_EQ(query.currentRow(), 1);
    Query stored(connection);
    stored.setSql("select name from my_friend where id='{2}'");
    stored.open();
    EXPECT_EQ(stored.field("name").asString(), QStringLiteral("钱七' or '1'='1"));
}

TEST_F(QueryModelTest, AnEditableModelHoldsEditsOfABatchQueryBack) {
    // Under batch updates, posted edits wait in the query until they are applied or cancelled.
    query.setBatchUpdates(true);
    QueryTableModel model(&query);
    model.setEditable(true);
    // Typing the value a cell already has is no change.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("张三")));
    EXPECT_FALSE(query.hasPendingUpdates());
    EXPECT_TRUE(model.setData(model.index(2, 5), QStringLiteral("新备注")));
    EXPECT_TRUE(query.hasPendingUpdates());
    EXPECT_EQ(cell(model, 2, 5), QStringLiteral("新备注"));
    // Cancelling brings back the original null remark, shown as empty text.
    query.cancelUpdates();
    EXPECT_EQ(cell(model, 2, 5), QString());
}
