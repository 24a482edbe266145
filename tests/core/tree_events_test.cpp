/*
 * Drives the main window's trees with real key presses, mouse clicks and menu commands over the
 * sample data, and checks the F9 and F8 commands, right-click selection with its popup menu,
 * double clicks and folder properties. The fixture opens a filled window before each test;
 * dialogs.asked records each dialog shown and statusText reads the status line. Results are judged
 * by those, by the tree's selection and by workspace().FCurrentNode. Rows a test inserts appear in
 * a tree only after it is loaded again.
 */
#include "core/tree_events.h"

#include "controls/qel_tab_bar.h"
#include "core/form_note.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/tree_loading.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"
#include "support/sample_data.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

class TreeEventsTest : public FilledWindowFixture {
protected:
    void SetUp() override { openFilled(&fillSampleData); }

    DCTree* corvel() { return controls().TreeCorvel; }

    // The document tree loaded again, its section active.
    DCTree* articleTree() {
        DCTree* articles = controls().TreeArticle;
        // Reloading brings in document rows the test inserted after setup.
        form().treeLoading().LoadArticleTree(*articles);
        controls().TabBar->SetActiveSection(controls().TabBarArticle);
        return articles;
    }
};

TEST_F(TreeEventsTest, F9TellsTheCurrentNodesKeyAndPutsItOnTheClipboard) {
    select(corvel(), {"人力资源－生日日历", "研发部"});
    // Cleared first so the text read back can only come from F9.
    QApplication::clipboard()->clear();
    QTest::keyClick(corvel(), Qt::Key_F9);
    // "D1" is the department node's key; the message below names the same key.
    EXPECT_EQ(QApplication::clipboard()->text(), "D1");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, "message");
    EXPECT_EQ(dialogs.asked[0].caption, "系统提示");
    EXPECT_EQ(dialogs.asked[0].text, "当前节点由\"D1\"创建。");
    EXPECT_EQ(dialogs.asked[0].icon, platform::ui::Icon::Warning);
}

TEST_F(TreeEventsTest, F9InTheDocumentTreeTellsTheDocumentsKey) {
    // The key holds spaces and the title a doubled quote, so F9 must copy the key whole as stored.
    workspace().ADOConnection.execute(
        "insert into my_article (id,parentid,title,username) values ('tesmora-2024-05-15 "
        "14-30-05','0','O''Neil 的文档','tesmora')");
    form().treeLoading().LoadArticleTree(*controls().TreeArticle);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    QTest::keyClick(controls().TreeArticle, Qt::Key_F9);
    EXPECT_EQ(QApplication::clipboard()->text(), "tesmora-2024-05-15 14-30-05");
}

TEST_F(TreeEventsTest, F8RewritesTheFolderPathsAndSaysSo) {
    select(corvel(), {"资料管理－上传日历", "资料管理", "设计文档"});
    QTest::keyClick(corvel(), Qt::Key_F8);
    EXPECT_EQ(statusText(), " 文件路径更新完毕！");
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(TreeEventsTest, OtherKeysDoNothing) {
    select(corvel(), {"人力资源－生日日历", "研发部"});
    const QString status = statusText();
    QTest::keyClick(corvel(), Qt::Key_F7);
    // Shift+F9 still runs the F9 command, giving one dialog in all, while F7 has no command.
    QTest::keyClick(corvel(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.asked.size(), 1) << "Shift is not read";
    EXPECT_EQ(statusText(), status);
}

TEST_F(TreeEventsTest, ARightClickSelectsTheNodeUnderThePointerInEveryTree) {
    select(corvel(), {"人力资源－生日日历"});
    TreeNode* department = nodeAt(corvel(), {"人力资源－生日日历", "研发部"});
    rightClickNode(corvel(), department);
    // The right-click moves both the tree's selection and the workspace's current node before the
    // menu opens with the items for that tree.
    EXPECT_EQ(corvel()->selectedNode(), department);
    EXPECT_EQ(workspace().FCurrentNode.get(), department);
    EXPECT_TRUE(controls().PopupMenu->isVisible());
    EXPECT_TRUE(controls().item(PopupItem::DeleteNode)->isVisible());
    // Each menu is hidden so the next check starts with it closed.
    controls().PopupMenu->hide();

    workspace().ADOConnection.execute(
        "insert into my_article (id,parentid,title,username) values ('A1','0','一','tesmora'),"
        "('A2','0','二','tesmora')");
    DCTree* articles = articleTree();
    // A fresh load selects the first root, so the click below must move away from it.
    ASSERT_EQ(articles->selectedNode()->text(), "一");
    TreeNode* second = articles->rootAt(1);
    rightClickNode(articles, second);
    EXPECT_EQ(articles->selectedNode(), second);
    EXPECT_EQ(workspace().FCurrentNode.get(), second);
    EXPECT_TRUE(controls().PopupMenu->isVisible());
    EXPECT_TRUE(controls().item(PopupItem::AddArticle)->isVisible());
    controls().PopupMenu->hide();
}

TEST_F(TreeEventsTest, ARightClickOnOneOfSeveralSelectedNodesKeepsThemAll) {
    // Two plans in the information tree, two stored files of a document.
    workspace().ADOConnection.execute(
        "insert into my_article (id,parentid,title,username) values ('A1','0','文档','tesmora')");
    workspace().ADOConnection.execute(
        "insert into my_docx (id,bb,filen,fileu) values ('XA','A1','甲.doc','tesmora'),"
        "('XB','A1','乙.doc','tesmora'),('XC','A1','丙.doc','tesmora')");
    // Each case names its tree for SCOPED_TRACE, opens it with a parent node selected, and names
    // two children to mark plus one outside them.
    struct Case {
        const char* tree;
        std::function<DCTree*()> open;
        QStringList marked;
        QString other;
    };
    const Case cases[] = {
        {"信息管理",
         [this] {
             select(corvel(), {"计划安排－计划日历", "项目管理"});
             return corvel();
         },
         {"岚舟项目", "旧项目"},
         "明年项目"},
        {"文档资料",
         [this] {
             // The document's stored files become child nodes only once it is expanded.
             DCTree* articles = articleTree();
             articles->expandNode(articles->firstRoot());
             return articles;
         },
         {"甲.doc", "乙.doc"},
         "丙.doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        DCTree* tree = c.open();
        TreeNode* parent = tree->selectedNode();
        ASSERT_NE(parent, nullptr);
        // Finds a direct child of the selected parent by text, or nullptr; the ASSERT below then
        // stops the case.
        auto child = [parent](const QString& text) -> TreeNode* {
            for (int i = 0; i < parent->childCount(); ++i)
                if (parent->childNode(i)->text() == text)
                    return parent->childNode(i);
            return nullptr;
        };
        TreeNode* first = child(c.marked[0]);
        TreeNode* second = child(c.marked[1]);
        TreeNode* other = child(c.other);
        ASSERT_TRUE(first && second && other);
        tree->setSelectedNode(first);
        addToSelection(tree, second);
        // The node added last becomes current, so the click below lands on a marked node that is
        // not the current one.
        ASSERT_EQ(workspace().FCurrentNode.get(), second);

        // On the first of the two, not the current one: both stay.
        rightClickNode(tree, first);
        EXPECT_EQ(tree->selectionCount(), 2);
        EXPECT_TRUE(first->isSelected() && second->isSelected());
        EXPECT_TRUE(controls().PopupMenu->isVisible());
        controls().PopupMenu->hide();

        // On a node outside them: it alone.
        rightClickNode(tree, other);
        // Only the clicked node stays selected, and it becomes the current node.
        EXPECT_EQ(tree->selectionCount(), 1);
        EXPECT_EQ(workspace().FCurrentNode.get(), other);
        controls().PopupMenu->hide();
    }
}

TEST_F(TreeEventsTest, NoMenuOpensOverANodeTheTreeCouldNotMoveTo) {
    workspace().ADOConnection.execute(
        "insert into my_article (id,parentid,title,username) values ('A1','0','一','tesmora'),"
        "('A2','0','二','tesmora')");
    DCTree* articles = articleTree();
    TreeNode* first = articles->selectedNode();
    ASSERT_EQ(first->text(), "一");
    // The typed text cannot be stored, so the selection stays with it.
    workspace().ADOConnection.execute("create trigger keep_article before update on my_article "
                                      "begin select raise(abort, '磁盘已满'); end");
    // Typing into the focused editor leaves unsaved text, so leaving the document needs a save,
    // which the trigger above aborts.
    controls().RichViewEdit->setFocus();
    typeText(controls().RichViewEdit, "未保存的字");
    // The aborted save blocks the move: the trigger's text is shown once and no menu opens.
    rightClickNode(articles, articles->rootAt(1));
    EXPECT_EQ(articles->selectedNode(), first);
    EXPECT_EQ(workspace().FCurrentNode.get(), first);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("磁盘已满")) << messages()[0].toStdString();
    EXPECT_FALSE(controls().PopupMenu->isVisible());
}

TEST_F(TreeEventsTest, DoubleClickingAFolderDoesNothing) {
    TreeNode* folder = select(corvel(), {"资料管理－上传日历", "资料管理", "设计文档"});
    const QString status = statusText();
    // QTest sends the double click to the viewport, at the centre of the folder's row.
    QTest::mouseDClick(corvel()->viewport(), Qt::LeftButton, {},
                       corvel()->visualItemRect(folder).center());
    EXPECT_EQ(workspace().FCurrentNode.get(), folder);
    EXPECT_EQ(statusText(), status);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(TreeEventsTest, FolderPropertiesRewriteTheStatusLineAfterwards) {
    TreeNode* folder = select(corvel(), {"资料管理－上传日历", "资料管理", "设计文档"});
    const QString line = statusText();
    ASSERT_TRUE(line.contains("创建人：张三")) << line.toStdString();
    controls().StatusBar->setText("别的");
    rightClickNode(corvel(), folder);
    // whenModal is set up before the menu click because the properties form runs modally; the
    // click returns only after the back button closes it.
    whenModal<TFormNote>([](TFormNote& note) { QTest::mouseClick(note.BtnBack, Qt::LeftButton); });
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::FolderPropertise)));
    // After the form closes, the folder's own line replaces the "别的" set before.
    EXPECT_EQ(statusText(), line);

    // Not on the folder root, whatever reaches the command.
    TreeNode* root = select(corvel(), {"资料管理－上传日历", "资料管理"});
    ASSERT_EQ(root->imageIndex(), nkFolderRoot);
    controls().StatusBar->setText("别的");
    // trigger() runs the command with no menu shown.
    controls().item(PopupItem::FolderPropertise)->trigger();
    EXPECT_EQ(statusText(), "别的");
}

} // namespace
