/*
 * Drives the main window of a test over a data file that is filled before the window opens.
 * openFilled logs in once as tesmora, runs `fill` on a connection of its own that is closed again,
 * then opens the window as `user` with the calendar on the given date. The tree helpers find nodes
 * by their texts and expand each step, and the query helpers read through the workspace's
 * connection. closeStoppedHalfway stops a close with a file size limit of zero, then checks that
 * the window stays usable.
 */
#include "support/filled_window_fixture.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/qel_tab_bar.h"
#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/file_faults.h"
#include "support/table_rows.h"
#include "support/typing.h"

#include <QLabel>
#include <QTest>

using platform::widgets::DCTree;
using platform::widgets::TreeNode;

void FilledWindowFixture::openFilled(const Fill& fill, const QString& user, const QDate& date) {
    QString role;
    // An ASSERT failure returns from this method at once, so `fill` never runs on a file that did
    // not open.
    ASSERT_TRUE(core::OpenDatabaseAndLogin(file.connectionString(), QStringLiteral("tesmora"),
                                           core::initialAccountPassword(), role));
    {
        // The braces close this connection before the window opens its own on the same file.
        platform::db::Connection c;
        file.open(c);
        fill(c);
    }
    ASSERT_TRUE(openMainWindow(user, core::initialAccountPassword()));
    controls().CnCalendar->SetCalendarDate(date);
}

TreeNode* FilledWindowFixture::nodeAt(DCTree* tree, const QStringList& path) {
    TreeNode* found = nullptr;
    for (const QString& text : path) {
        // Each step searches the children of the node found so far, or the roots on the first
        // step. An empty path returns null.
        TreeNode* step = found ? found->firstChild() : tree->firstRoot();
        while (step && step->text() != text)
            step = step->nextSibling();
        if (!step)
            return nullptr;
        // Expanding loads the children that the next step searches: for {"A","B"}, root A is
        // expanded, then B is sought among its children.
        tree->expandNode(step);
        found = step;
    }
    return found;
}

TreeNode* FilledWindowFixture::select(DCTree* tree, const QStringList& path) {
    TreeNode* node = nodeAt(tree, path);
    // When the path is not found, the selection is left as it was and null is returned.
    if (node)
        tree->setSelectedNode(node);
    return node;
}

QString FilledWindowFixture::statusText() {
    return controls().StatusBar->text();
}

void FilledWindowFixture::addToSelection(DCTree* tree, TreeNode* node) {
    // Scrolling the node into view first puts its rectangle on screen, where the click must land.
    tree->makeVisible(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualItemRect(node).center());
}

QVariant FilledWindowFixture::scalar(const QString& sql) {
    return workspace().ADOConnection.scalar(sql);
}

int FilledWindowFixture::count(const QString& table, const QString& where) {
    // `table` and `where` are pasted into the SQL as they stand, so `where` must be a whole
    // condition.
    return scalar("select count(*) from " + table + " where " + where).toInt();
}

QStringList FilledWindowFixture::ids(const QString& table, const QString& where) {
    return rowIds(workspace().ADOConnection, table, where);
}

QStringList FilledWindowFixture::everyRow() {
    return ::everyRow(workspace().ADOConnection);
}

void FilledWindowFixture::reopen(const QString& user) {
    // The old window is destroyed before the new login opens another on the same file.
    mainForm.reset();
    ASSERT_TRUE(openMainWindow(user, core::initialAccountPassword()));
}

void FilledWindowFixture::closeStoppedHalfway() {
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    typeText(controls().RichViewEdit, QStringLiteral("关不掉的日记"));
    {
        // The disk is full: the diary text cannot be saved.
        const FileSizeLimit full(0);
        // Answers yes to the question the close asks.
        dialogs.answer(true);
        EXPECT_FALSE(form().close());
    }
    // The window must still be open once the limit is lifted at the end of the block.
    EXPECT_TRUE(form().isVisible());
    controls().TabBar->SetActiveSection(controls().TabBarCorvel);
    // On failure the messages shown so far are printed to explain why.
    ASSERT_EQ(controls().TabBar->ActiveSection(), controls().TabBarCorvel)
        << messages().join('\n').toStdString();
    // Cleared so that the test sees only the questions asked after this point.
    dialogs.asked.clear();
}

int FilledWindowFixture::recordRow(const QString& value, const QString& field) {
    platform::db::Query& rows = workspace().rsCorvel;
    const int column = rows.fieldIndex(field);
    // The rows are scanned from the top, so the first match wins.
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.value(row, column).toString() == value)
            return row;
    return -1;
}

QPoint FilledWindowFixture::rowCentre(controls::DBGridTen* grid, int row) {
    int column = 0;
    // Hidden columns are skipped from the left to reach the first shown one.
    while (grid->isColumnHidden(column))
        ++column;
    return grid->visualRect(grid->model()->index(row, column)).center();
}
