#include "core/tree_events.h"

#include "controls/qel_tab_bar.h"
#include "core/form_note.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/tree_loading.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"
#include "support/sample_data.h"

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
};

TEST_F(TreeEventsTest, F9TellsTheCurrentNodesKeyAndPutsItOnTheClipboard) {
    select(corvel(), {"人力资源－生日日历", "研发部"});
    QApplication::clipboard()->clear();
    QTest::keyClick(corvel(), Qt::Key_F9);
    EXPECT_EQ(QApplication::clipboard()->text(), "D1");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, "message");
    EXPECT_EQ(dialogs.asked[0].caption, "系统提示");
    EXPECT_EQ(dialogs.asked[0].text, "当前节点由\"D1\"创建。");
    EXPECT_EQ(dialogs.asked[0].icon, platform::ui::Icon::Warning);
}

TEST_F(TreeEventsTest, F9InTheDocumentTreeTellsTheDocumentsKey) {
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
    QTest::keyClick(corvel(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.asked.size(), 1) << "Shift is not read";
    EXPECT_EQ(statusText(), status);
}

TEST_F(TreeEventsTest, ARightClickSelectsInTheDocumentTreeButNotInInformationManagement) {
    TreeNode* staff = select(corvel(), {"人力资源－生日日历"});
    TreeNode* department = nodeAt(corvel(), {"人力资源－生日日历", "研发部"});
    rightClickNode(corvel(), department);
    controls().PopupMenu->hide();
    EXPECT_EQ(corvel()->selectedNode(), staff);
    EXPECT_EQ(workspace().FCurrentNode.get(), staff);

    workspace().ADOConnection.execute(
        "insert into my_article (id,parentid,title,username) values ('A1','0','一','tesmora'),"
        "('A2','0','二','tesmora')");
    DCTree* articles = controls().TreeArticle;
    form().treeLoading().LoadArticleTree(*articles);
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    ASSERT_EQ(articles->selectedNode()->text(), "一");
    TreeNode* second = articles->rootAt(1);
    rightClickNode(articles, second);
    EXPECT_EQ(articles->selectedNode(), second);
    EXPECT_EQ(workspace().FCurrentNode.get(), second);
    EXPECT_TRUE(controls().PopupMenu->isVisible());
    EXPECT_TRUE(controls().item(PopupItem::AddArticle)->isVisible());
    controls().PopupMenu->hide();
}

TEST_F(TreeEventsTest, DoubleClickingAFolderDoesNothing) {
    TreeNode* folder = select(corvel(), {"资料管理－上传日历", "资料管理", "设计文档"});
    const QString status = statusText();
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
    whenModal<TFormNote>([](TFormNote& note) { QTest::mouseClick(note.BtnBack, Qt::LeftButton); });
    ASSERT_TRUE(clickMenuItem(controls().PopupMenu, controls().item(PopupItem::FolderPropertise)));
    EXPECT_EQ(statusText(), line);

    // Not on the folder root, whatever reaches the command.
    TreeNode* root = select(corvel(), {"资料管理－上传日历", "资料管理"});
    ASSERT_EQ(root->imageIndex(), nkFolderRoot);
    controls().StatusBar->setText("别的");
    controls().item(PopupItem::FolderPropertise)->trigger();
    EXPECT_EQ(statusText(), "别的");
}

} // namespace
