/*
 * Checks that rows added through the tree's popup menu, text typed into the diary, and the
 * document the article section opens on are all in the database file after the window closes. It
 * also checks that the window reopens on the same diary day and document. The test starts from the
 * stencil with nothing filled in and closes through the exit question. It then reads the file over
 * a fresh connection and logs in again.
 */
#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/database_settings.h"
#include "core/popup_items.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/rich_text_input.h"

#include <QAction>
#include <QMenu>
#include <QTextDocument>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

class NewNodesPersist : public FilledWindowFixture {
protected:
    // An ASSERT here returns from this helper only, so the test carries on after a failed add.
    void addFromMenu(const QStringList& path) {
        DCTree* tree = controls().TreeCorvel;
        TreeNode* node = select(tree, path);
        ASSERT_NE(node, nullptr) << path.join('/').toStdString();
        rightClickNode(tree, node);
        ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::AddNode)))
            << path.join('/').toStdString();
    }

    qlonglong count(platform::db::Connection& c, const QString& sql) {
        return c.scalar(sql).toLongLong();
    }
};

TEST_F(NewNodesPersist, EveryAddedRowAndTheTypedTextAreInTheFileAfterClosing) {
    // The stencil is installed into the file's folder first, and the empty filler leaves its data
    // as it is.
    ASSERT_TRUE(installStencil(file.folder()));
    openFilled([](platform::db::Connection&) {});
    addFromMenu({"计划安排－计划日历", "项目管理"});
    addFromMenu({"人力资源－生日日历"});
    addFromMenu({"迷你财务－财务日历", "银行帐号"});
    addFromMenu({"资料管理－上传日历", "资料管理"});

    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* day = controls().TreeDiary->selectedNode();
    ASSERT_NE(day, nullptr);
    // The day's key is kept to find its row in the user's diary table and to check that the
    // reopened window returns to it.
    const QString dayKey = day->dataText();
    platform::richtext::RichViewEdit* editor = controls().RichViewEdit;
    editor->moveCursor(QTextCursor::End);
    // Appended at the end; the trailing quote must survive saving and reloading.
    commitText(editor, QStringLiteral("今天写下的话'"));

    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* document = controls().TreeArticle->selectedNode();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->text(), "新文档");
    const QString documentKey = document->dataText();

    dialogs.answer(true);
    ASSERT_TRUE(form().close());
    // The window is destroyed before the file is opened again on another connection.
    mainForm.reset();
    {
        platform::db::Connection c;
        file.open(c);
        EXPECT_EQ(
            count(c, "select count(*) from my_plan where project='新建任务' and parentid='01'"), 1);
        EXPECT_EQ(count(c, "select count(*) from my_department where department='新建部门'"), 1);
        EXPECT_EQ(count(c, "select count(*) from my_bank where account='新建账号'"), 1);
        EXPECT_EQ(count(c, "select count(*) from my_doct where mc='新建资料类别' and bb='06'"), 1);
        EXPECT_EQ(count(c, "select count(*) from my_diary_tesmora where inputdate=" +
                               platform::db::sqlText(dayKey)),
                  1);
        EXPECT_EQ(count(c, "select count(*) from my_article where parentid='0' and id=" +
                               platform::db::sqlText(documentKey)),
                  1);
    }

    // Logs in again as the same user with the account's initial password.
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    ASSERT_EQ(controls().TreeDiary->selectedNode()->dataText(), dayKey);
    EXPECT_TRUE(controls().RichViewEdit->toPlainText().endsWith("今天写下的话'"))
        << controls().RichViewEdit->toPlainText().toStdString();
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    EXPECT_EQ(controls().TreeArticle->selectedNode()->dataText(), documentKey);
}

} // namespace
