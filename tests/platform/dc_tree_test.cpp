/*
 * Tests DCTree, a QTreeWidget whose items are TreeNode, covering navigation, selection that asks
 * through nodeChanging and then tells through nodeChanged, removal and moving of subtrees,
 * on-demand expansion, editing, pictures and batched updates. Fixture builds a seven-node tree and
 * logs the two selection signals as text lines; a nodeChanging handler can refuse a change by
 * setting its bool to false. NodeRef handles go null once their node is removed. Between
 * beginUpdate and endUpdate, scrolling and column measuring wait until the batch ends; measuring
 * runs on the tree's "fitColumn" timer, which ColumnFit waits for.
 */
#include "platform/widgets/dc_tree.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

using platform::widgets::DCTree;
using platform::widgets::ImageList;
using platform::widgets::NodeRef;
using platform::widgets::TreeNode;

namespace {

// The tree's measuring of its column after a run of changes, which the
// event loop's next turn runs: `waited` returns once it has run, and the
// scroll bars have been shown or hidden (a call the new range posts).
class ColumnFit {
public:
    // The spy has to exist before the changes that start the timer, or it misses the timeout, so
    // tests build a ColumnFit first and call waited after the changes.
    explicit ColumnFit(DCTree& tree)
        : m_timer(tree.findChild<QTimer*>(QStringLiteral("fitColumn"))),
          m_ran(m_timer, &QTimer::timeout) {}
    // Returns false when the timer is not running, since then nothing would ever fire. wait runs
    // the event loop until the timeout is emitted or 5 s pass, and sendPostedEvents then delivers
    // the scroll bar call that the new range posted.
    bool waited() {
        if (!m_timer || !m_timer->isActive())
            return false; // the changes asked for no measuring
        if (!m_ran.wait(5000))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

private:
    QTimer* m_timer;
    QSignalSpy m_ran;
};

// 项目 ─ 计划甲 ─ 子计划
//      └ 计划乙
// 日记 ─ 三月
// 文档
struct Fixture {
    DCTree tree;
    TreeNode* project;
    TreeNode* planA;
    TreeNode* subPlan;
    TreeNode* planB;
    TreeNode* diary;
    TreeNode* march;
    TreeNode* article;
    // Lines in the order emitted: "changing X" for nodeChanging and "change X" for nodeChanged,
    // with "-" when nodeChanged passes no node.
    QStringList events;

    // addChild takes the parent, with nullptr for a root, then the text and the key that dataText
    // returns. The logging handler leaves the bool untouched, so it allows every change.
    Fixture() {
        project = tree.addChild(nullptr, QStringLiteral("项目"), QStringLiteral("01"));
        planA = tree.addChild(project, QStringLiteral("计划甲"), QStringLiteral("{A}"));
        subPlan = tree.addChild(planA, QStringLiteral("子计划"), QStringLiteral("{S}"));
        planB = tree.addChild(project, QStringLiteral("计划乙"), QStringLiteral("{B}"));
        diary = tree.addChild(nullptr, QStringLiteral("日记"), QStringLiteral("2024"));
        march = tree.addChild(diary, QStringLiteral("三月"), QStringLiteral("3"));
        article = tree.addChild(nullptr, QStringLiteral("文档"), QStringLiteral("0"));
        QObject::connect(&tree, &DCTree::nodeChanging, [this](TreeNode* node, bool*) {
            events << QStringLiteral("changing ") + node->text();
        });
        QObject::connect(&tree, &DCTree::nodeChanged, [this](TreeNode* node) {
            events << QStringLiteral("change ") + (node ? node->text() : QStringLiteral("-"));
        });
        tree.resize(260, 220);
    }

    // expandAll gives every node a visible row, so clicks and key moves can reach any of them once
    // the window is exposed.
    void show() {
        tree.show();
        tree.expandAll();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    void click(TreeNode* node, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        // Clicks at the centre of the node's row, in viewport coordinates.
        QTest::mouseClick(tree.viewport(), button, modifiers, tree.visualItemRect(node).center());
    }

    // Connected after the logging handler, so Qt calls it second and "changing X" is still logged
    // for a refused node.
    void veto(TreeNode* refused) {
        QObject::connect(&tree, &DCTree::nodeChanging, [refused](TreeNode* node, bool* allow) {
            if (node == refused)
                *allow = false;
        });
    }
};

// nextInTree walks depth-first, parents before children, giving keys 01, {A}, {S}, {B}, 2024, 3, 0
// at levels 0, 1, 2, 1, 0, 1, 0.
TEST(DCTreeTest, NavigatesInTreeOrder) {
    Fixture f;
    EXPECT_EQ(f.tree.firstRoot(), f.project);
    EXPECT_EQ(f.project->firstChild(), f.planA);
    EXPECT_EQ(f.project->lastChild(), f.planB);
    EXPECT_EQ(f.planA->nextSibling(), f.planB);
    EXPECT_EQ(f.planB->nextSibling(), nullptr);
    EXPECT_EQ(f.project->nextSibling(), f.diary);
    EXPECT_EQ(f.subPlan->parentNode(), f.planA);
    EXPECT_EQ(f.project->parentNode(), nullptr);
    EXPECT_TRUE(f.planA->hasChildren());
    EXPECT_FALSE(f.planB->hasChildren());

    QStringList order;
    QList<int> levels;
    for (TreeNode* node = f.tree.firstRoot(); node; node = node->nextInTree()) {
        order << node->dataText();
        levels << node->level();
    }
    EXPECT_EQ(order, (QStringList{"01", "{A}", "{S}", "{B}", "2024", "3", "0"}));
    EXPECT_EQ(levels, (QList<int>{0, 1, 2, 1, 0, 1, 0}));
}

// childWithKey looks only at direct children and matches keys exactly, case included.
TEST(DCTreeTest, FindsAChildByItsKeyOnlyAmongTheNodesChildren) {
    Fixture f;
    EXPECT_EQ(f.project->childWithKey(QStringLiteral("{B}")), f.planB);
    EXPECT_EQ(f.project->childWithKey(QStringLiteral("{A}")), f.planA);
    EXPECT_EQ(f.project->childWithKey(QStringLiteral("{S}")), nullptr) << "a grandchild";
    EXPECT_EQ(f.project->childWithKey(QStringLiteral("{b}")), nullptr) << "keys match exactly";
    EXPECT_EQ(f.planB->childWithKey(QStringLiteral("{B}")), nullptr);
}

// A real change emits nodeChanging and then nodeChanged; selecting the selected node again still
// returns true but emits nothing.
TEST(DCTreeTest, SettingTheSelectedNodeAsksThenTells) {
    Fixture f;
    EXPECT_TRUE(f.tree.setSelectedNode(f.planB));
    EXPECT_EQ(f.tree.selectedNode(), f.planB);
    EXPECT_EQ(f.events, (QStringList{"changing 计划乙", "change 计划乙"}));

    f.events.clear();
    EXPECT_TRUE(f.tree.setSelectedNode(f.planB));
    EXPECT_TRUE(f.events.isEmpty()) << "selecting the selected node again tells nobody";
}

// The same refusal is reached three ways: by code, by mouse, and by Down from 项目, which lands on
// 计划甲 because show expanded the tree. In each, both selectedNode and the widget's selected items
// stay on project, and only the question is logged.
TEST(DCTreeTest, RefusedChangeKeepsTheSelection) {
    struct Case {
        const char* how;
        std::function<void(Fixture&)> act;
    };
    const Case cases[] = {
        {"programmatic", [](Fixture& f) { EXPECT_FALSE(f.tree.setSelectedNode(f.planA)); }},
        {"mouse", [](Fixture& f) { f.click(f.planA); }},
        {"keyboard", [](Fixture& f) { QTest::keyClick(&f.tree, Qt::Key_Down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fixture f;
        f.show();
        f.tree.setSelectedNode(f.project);
        f.veto(f.planA);
        f.events.clear();
        c.act(f);
        EXPECT_EQ(f.tree.selectedNode(), f.project);
        EXPECT_EQ(f.tree.selectedItems(), QList<QTreeWidgetItem*>{f.project});
        EXPECT_EQ(f.events, QStringList{"changing 计划甲"});
    }
}

// Down from 计划乙, which has no children, moves to the next root, 日记, and each move logs its
// question and then its change.
TEST(DCTreeTest, ClickAndKeysMoveTheSelectionWithEvents) {
    Fixture f;
    f.show();
    f.click(f.planB);
    EXPECT_EQ(f.tree.selectedNode(), f.planB);
    QTest::keyClick(&f.tree, Qt::Key_Down);
    EXPECT_EQ(f.tree.selectedNode(), f.diary);
    EXPECT_EQ(f.events,
              (QStringList{"changing 计划乙", "change 计划乙", "changing 日记", "change 日记"}));
}

// The replacement is the next sibling, else the previous sibling, else the parent; when the
// selection lies inside the removed subtree, the replacement is chosen around the removed node.
// Removal only tells: the log holds a "change" line with no "changing" before it.
TEST(DCTreeTest, RemovingTheSelectedNodeSelectsANeighbour) {
    struct Case {
        const char* removed;
        const char* selectedBefore;
        const char* selectedAfter;
    };
    const Case cases[] = {
        {"计划甲", "计划甲", "计划乙"}, // next sibling
        {"计划乙", "计划乙", "计划甲"}, // previous sibling
        {"三月", "三月", "日记"},       // parent
        {"计划甲", "子计划", "计划乙"}, // selection inside the removed subtree
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        Fixture f;
        // findItems searches every level for the exact text, and value(0) gives nullptr when
        // nothing matches.
        auto find = [&f](const char* text) {
            return static_cast<TreeNode*>(
                f.tree.findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive)
                    .value(0));
        };
        f.tree.setSelectedNode(find(c.selectedBefore));
        f.events.clear();
        f.tree.removeNode(find(c.removed));
        EXPECT_EQ(f.tree.selectedNode()->text(), QString::fromUtf8(c.selectedAfter));
        EXPECT_EQ(f.events,
                  QStringList{QStringLiteral("change ") + QString::fromUtf8(c.selectedAfter)});
        EXPECT_EQ(f.tree.selectionCount(), 1);
    }
}

// With no node left, nodeChanged is emitted once with nullptr and selectedNode returns nullptr.
TEST(DCTreeTest, RemovingTheOnlyNodeTellsThatNoneIsSelected) {
    DCTree tree;
    TreeNode* only = tree.addChild(nullptr, QStringLiteral("2026年"), QStringLiteral("2026"));
    ASSERT_TRUE(tree.setSelectedNode(only));
    QList<TreeNode*> told;
    QObject::connect(&tree, &DCTree::nodeChanged, [&told](TreeNode* node) { told << node; });
    tree.removeNode(only);
    EXPECT_EQ(tree.selectedNode(), nullptr);
    EXPECT_EQ(told, QList<TreeNode*>{nullptr});
}

// Removing an unselected subtree emits no selection signal, and the next root becomes the first.
TEST(DCTreeTest, RemovingAnotherNodeLeavesTheSelectionAlone) {
    Fixture f;
    f.tree.setSelectedNode(f.article);
    f.events.clear();
    f.tree.removeNode(f.project);
    EXPECT_EQ(f.tree.selectedNode(), f.article);
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_EQ(f.tree.firstRoot(), f.diary);
}

// nodeRemoved fires for the removed node first and then for its child. A NodeRef to any node in
// the subtree goes null, while refs to other nodes keep pointing at them; removeChildren nulls
// refs in the same way.
TEST(DCTreeTest, RemovalNoticesAndHandlesCoverTheWholeSubtree) {
    Fixture f;
    NodeRef current = f.subPlan;
    NodeRef kept = f.planB;
    QStringList removed;
    QObject::connect(&f.tree, &DCTree::nodeRemoved,
                     [&removed](TreeNode* node) { removed << node->text(); });
    EXPECT_EQ(current.get(), f.subPlan);
    f.tree.removeNode(f.planA);
    EXPECT_EQ(removed, (QStringList{"计划甲", "子计划"}));
    EXPECT_TRUE(current.isNull());
    EXPECT_EQ(kept.get(), f.planB);

    f.tree.removeChildren(f.project);
    EXPECT_TRUE(kept.isNull());
    EXPECT_FALSE(f.project->hasChildren());
}

// The selection sat two levels under project; removing project's children leaves project itself as
// the neighbour, told with a single "change" line.
TEST(DCTreeTest, RemovingChildrenOfTheSelectionsParentSelectsTheParent) {
    Fixture f;
    f.tree.setSelectedNode(f.subPlan);
    f.events.clear();
    f.tree.removeChildren(f.project);
    EXPECT_EQ(f.tree.selectedNode(), f.project);
    EXPECT_EQ(f.events, QStringList{"change 项目"});
}

// The whole subtree moves as the new parent's last child, and levels follow the new place, so
// subPlan becomes level 2 under 日记 ─ 计划甲. The selection stays where it was and nothing is emitted.
TEST(DCTreeTest, MovesASubtreeToBeTheLastChild) {
    Fixture f;
    f.tree.setSelectedNode(f.subPlan);
    f.events.clear();
    ASSERT_TRUE(f.tree.moveNode(f.planA, f.diary));
    EXPECT_EQ(f.planA->parentNode(), f.diary);
    EXPECT_EQ(f.diary->lastChild(), f.planA);
    EXPECT_EQ(f.planA->firstChild(), f.subPlan);
    EXPECT_EQ(f.subPlan->level(), 2);
    EXPECT_EQ(f.project->firstChild(), f.planB);
    EXPECT_EQ(f.tree.selectedNode(), f.subPlan);
    EXPECT_TRUE(f.events.isEmpty()) << "a move is not a change of selection";
}

// Moving onto the node itself or into its own subtree returns false and leaves the parent
// unchanged.
TEST(DCTreeTest, RefusesToMoveANodeIntoItsOwnSubtree) {
    Fixture f;
    EXPECT_FALSE(f.tree.moveNode(f.project, f.subPlan));
    EXPECT_FALSE(f.tree.moveNode(f.planA, f.planA));
    EXPECT_EQ(f.planA->parentNode(), f.project);
}

TEST(DCTreeTest, ExpandingLoadsTheNextLevelOnDemand) {
    DCTree tree;
    TreeNode* root = tree.addChild(nullptr, QStringLiteral("资料管理"), QStringLiteral("06"));
    tree.addChild(root, QStringLiteral("目录"), QStringLiteral("{F}"));
    QList<TreeNode*> expanded;
    // One level ahead, as the program's loader does: expanding a node fills
    // its children's children.
    QObject::connect(&tree, &DCTree::nodeExpanded, [&](TreeNode* node) {
        // Adds a child to each child of the expanded node that is below level 3 and has none.
        // Tracing it: expanding the root gives 目录 a child at level 2; with true, 目录 is expanded
        // too, which gives that child one at level 3. Expanding that level-2 node adds nothing,
        // because its child is at level 3.
        expanded << node;
        for (int i = 0; i < node->childCount(); ++i) {
            TreeNode* child = node->childNode(i);
            if (child->level() < 3 && !child->hasChildren())
                tree.addChild(child, QStringLiteral("下级"), QStringLiteral("{X}"));
        }
    });
    tree.expandNode(root, true);
    EXPECT_EQ(expanded.value(0), root);
    EXPECT_TRUE(root->firstChild()->isExpanded());
    TreeNode* deepest = root->firstChild()->firstChild()->firstChild();
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->level(), 3);
}

// Auto-expand is off at first; once on, selecting by code, by click and by Down each expands the
// new node and emits nodeExpanded, so three names are logged. A vetoed selection expands nothing,
// so the count stays at 3.
TEST(DCTreeTest, AutoExpandOpensEachNodeAsItIsSelected) {
    Fixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    QStringList expanded;
    QObject::connect(&f.tree, &DCTree::nodeExpanded,
                     [&](TreeNode* node) { expanded << node->text(); });

    f.tree.setSelectedNode(f.project);
    EXPECT_FALSE(f.project->isExpanded()) << "off unless asked for";

    f.tree.setAutoExpand(true);
    f.tree.setSelectedNode(f.diary);
    EXPECT_TRUE(f.diary->isExpanded());
    f.click(f.project);
    EXPECT_TRUE(f.project->isExpanded());
    QTest::keyClick(&f.tree, Qt::Key_Down);
    EXPECT_EQ(f.tree.selectedNode(), f.planA);
    EXPECT_TRUE(f.planA->isExpanded());
    EXPECT_EQ(expanded, (QStringList{"日记", "项目", "计划甲"}));

    // A refused selection opens nothing.
    f.veto(f.article);
    f.tree.setSelectedNode(f.article);
    EXPECT_EQ(f.tree.selectedNode(), f.planA);
    EXPECT_EQ(expanded.size(), 3);
}

// After collapseAll, makeVisible must expand both ancestors and scroll the row into the viewport.
TEST(DCTreeTest, MakeVisibleExpandsTheAncestors) {
    Fixture f;
    f.show();
    f.tree.collapseAll();
    f.tree.makeVisible(f.subPlan);
    EXPECT_TRUE(f.project->isExpanded());
    EXPECT_TRUE(f.planA->isExpanded());
    EXPECT_TRUE(f.tree.viewport()->rect().intersects(f.tree.visualItemRect(f.subPlan)));
}

// In single mode, Ctrl-click replaces the selection. In multi mode, three Ctrl-clicks select three
// nodes; selection(i) order is not fixed by the test, hence the QSet. Turning multi-select off
// keeps only the current node.
TEST(DCTreeTest, MultiSelectionCountsTheChosenNodes) {
    Fixture f;
    f.show();
    f.click(f.planA);
    f.click(f.planB, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(f.tree.selectionCount(), 1) << "single selection by default";

    f.tree.setMultiSelect(true);
    f.click(f.planA);
    f.click(f.planB, Qt::LeftButton, Qt::ControlModifier);
    f.click(f.march, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f.tree.selectionCount(), 3);
    QSet<TreeNode*> chosen;
    for (int i = 0; i < f.tree.selectionCount(); ++i)
        chosen << f.tree.selection(i);
    EXPECT_EQ(chosen, (QSet<TreeNode*>{f.planA, f.planB, f.march}));

    f.tree.setMultiSelect(false);
    EXPECT_EQ(f.tree.selectionCount(), 1);
    EXPECT_EQ(f.tree.selection(0), f.tree.selectedNode());
}

// The nodeEdited handler receives a pointer to the typed text and may replace it: trimmed text is
// kept, and text that is blank after trimming falls back to the old name. An apostrophe passes
// through unchanged.
TEST(DCTreeTest, EditedHandlerMayReplaceTheNewText) {
    Fixture f;
    f.show();
    QObject::connect(&f.tree, &DCTree::nodeEdited, [](TreeNode* node, QString* text) {
        if (text->trimmed().isEmpty())
            *text = node->text();
        else
            *text = text->trimmed();
    });
    struct Case {
        const char* typed;
        const char* result;
    };
    const Case cases[] = {{"  新名字 ", "新名字"}, {"   ", "计划乙"}, {"it's 名", "it's 名"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // editNodeText opens a QLineEdit inside the viewport, and Return commits its text.
        f.tree.editNodeText(f.planB);
        auto* editor = f.tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits on a queued call
        // Deletes the closed editor now, so the next case's findChild does not find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f.planB->text(), QString::fromUtf8(c.result));
        // Restores the name so that each case starts from the same text.
        f.planB->setText(QStringLiteral("计划乙"));
    }
}

// A read-only node opens no editor through either the command or F2; after clearing the flag, the
// same call opens one.
TEST(DCTreeTest, ReadOnlyNodeOpensNoEditor) {
    struct Case {
        const char* how;
        std::function<void(Fixture&)> startEdit;
    };
    const Case cases[] = {
        {"command", [](Fixture& f) { f.tree.editNodeText(f.planB); }},
        {"F2", [](Fixture& f) { QTest::keyClick(&f.tree, Qt::Key_F2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fixture f;
        f.show();
        f.tree.setSelectedNode(f.planB);
        f.planB->setReadOnly(true);
        c.startEdit(f);
        EXPECT_EQ(f.tree.viewport()->findChild<QLineEdit*>(), nullptr);
        f.planB->setReadOnly(false);
        c.startEdit(f);
        EXPECT_NE(f.tree.viewport()->findChild<QLineEdit*>(), nullptr);
    }
}

// A right-click emits nodeRightClicked with the node under it and leaves the selection on project.
TEST(DCTreeTest, RightClickReportsTheNodeWithoutSelectingIt) {
    Fixture f;
    f.show();
    f.tree.setSelectedNode(f.project);
    TreeNode* clicked = nullptr;
    QObject::connect(&f.tree, &DCTree::nodeRightClicked,
                     [&clicked](TreeNode* node, const QPoint&) { clicked = node; });
    f.click(f.march, Qt::RightButton);
    EXPECT_EQ(clicked, f.march);
    EXPECT_EQ(f.tree.selectedNode(), f.project);
}

// selectPointedNode keeps a multi-selection whole, with no events, when the node is one of the
// selected. For the current node after Ctrl took it out of the selection, it selects that node
// alone. For any other node, it makes an ordinary change with its question and tell. A vetoed node
// returns false and the selection stays.
TEST(DCTreeTest, APointedNodeIsSelectedAloneUnlessOneOfSeveralSelected) {
    Fixture f;
    f.show();
    f.tree.setMultiSelect(true);
    f.tree.setSelectedNode(f.planA);
    f.click(f.planB, Qt::LeftButton, Qt::ControlModifier);
    f.events.clear();
    EXPECT_TRUE(f.tree.selectPointedNode(f.planA));
    EXPECT_EQ(f.tree.selectionCount(), 2) << "one of the selected: all stay";
    EXPECT_EQ(f.tree.selectedNode(), f.planB);
    EXPECT_TRUE(f.events.isEmpty());

    // The current node taken out of the selection with Ctrl, then pointed
    // at: it alone, not the others it no longer belongs to.
    f.click(f.planB, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f.tree.selectedNode(), f.planB);
    ASSERT_FALSE(f.planB->isSelected());
    EXPECT_TRUE(f.tree.selectPointedNode(f.planB));
    EXPECT_EQ(f.tree.selectionCount(), 1);
    EXPECT_TRUE(f.planB->isSelected());

    f.events.clear();
    EXPECT_TRUE(f.tree.selectPointedNode(f.march));
    EXPECT_EQ(f.tree.selectionCount(), 1);
    EXPECT_EQ(f.tree.selectedNode(), f.march);
    EXPECT_EQ(f.events, (QStringList{"changing 三月", "change 三月"}));

    f.veto(f.article);
    EXPECT_FALSE(f.tree.selectPointedNode(f.article));
    EXPECT_EQ(f.tree.selectedNode(), f.march);
}

// A double-click emits treeDoubleClicked once; each key press and release is reported through
// treeKeyUp with its key; a FocusIn sent straight to the tree emits treeEntered.
TEST(DCTreeTest, ReportsDoubleClickKeyUpAndEntry) {
    Fixture f;
    f.show();
    int doubleClicks = 0;
    int entries = 0;
    QList<int> keys;
    QObject::connect(&f.tree, &DCTree::treeDoubleClicked, [&] { ++doubleClicks; });
    QObject::connect(&f.tree, &DCTree::treeEntered, [&] { ++entries; });
    QObject::connect(&f.tree, &DCTree::treeKeyUp,
                     [&](int key, Qt::KeyboardModifiers) { keys << key; });
    QTest::mouseDClick(f.tree.viewport(), Qt::LeftButton, {},
                       f.tree.visualItemRect(f.article).center());
    QTest::keyClick(&f.tree, Qt::Key_F9);
    QTest::keyClick(&f.tree, Qt::Key_Delete);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&f.tree, &focus);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_F9, Qt::Key_Delete}));
    EXPECT_EQ(entries, 1);
}

// Indices 0, 1 and 2 are red, blue and green squares, and 3 is a transparent picture with a black
// 6×6 square in its bottom-right corner. Each node draws 0 normally and 1 when selected; 计划甲 draws
// 2 with 3 over it.
TEST(DCTreeTest, DrawsImagesAndOverlayFromTheSharedList) {
    QVector<QPixmap> pictures;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        pictures << pixmap;
    }
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QPainter(&mark).fillRect(10, 10, 6, 6, Qt::black);
    pictures << mark;
    Fixture f;
    f.tree.setImages(std::make_shared<const ImageList>(pictures));
    for (TreeNode* node = f.tree.firstRoot(); node; node = node->nextInTree()) {
        node->setImageIndex(0);
        node->setSelectedIndex(1);
    }
    f.planA->setImageIndex(2);
    f.planA->setOverlayIndex(3);
    f.show();
    f.tree.setSelectedNode(f.planB);

    const QImage shot = f.tree.grab().toImage();
    TempFolder shots;
    // The grab is saved into a TempFolder file; nothing here reads it back.
    shot.save(shots.file(QStringLiteral("dc_tree.png")));
    // A point 10 px into the row, at its middle height, mapped into the tree's coordinates so that
    // it matches the grab.
    auto iconCentre = [&f](TreeNode* node) {
        const QRect row = f.tree.visualItemRect(node);
        return f.tree.viewport()->mapTo(&f.tree, QPoint(row.left() + 10, row.center().y()));
    };
    // Looks up to 6 px either side, so that the check does not depend on exactly where the icon is
    // drawn.
    auto colourNear = [&shot](QPoint p, QColor expected) {
        for (int dx = -6; dx <= 6; ++dx)
            if (shot.pixelColor(p + QPoint(dx, 0)) == expected)
                return true;
        return false;
    };
    EXPECT_TRUE(colourNear(iconCentre(f.project), Qt::red));
    EXPECT_TRUE(colourNear(iconCentre(f.planB), Qt::blue)) << "selected picture";
    EXPECT_TRUE(colourNear(iconCentre(f.planA), Qt::green));
    // 5 px right and down from the icon's centre lands in the overlay's black corner square, which
    // covers pixels 10 to 15.
    EXPECT_TRUE(colourNear(iconCentre(f.planA) + QPoint(5, 5), Qt::black)) << "overlay";
}

// Images set during a batch, by setImageIndex or by setData on ImageRole, are drawn once endUpdate
// runs. A node with no overlay reads OverlayRole as -1.
TEST(DCTreeTest, PicturesSetDuringABatchShowWhenItEnds) {
    QVector<QPixmap> pictures;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        pictures << pixmap;
    }
    Fixture f;
    f.tree.setImages(std::make_shared<const ImageList>(pictures));
    f.show();
    f.tree.beginUpdate();
    for (TreeNode* node = f.tree.firstRoot(); node; node = node->nextInTree())
        node->setImageIndex(0);
    // Through the item's own data, as a delegate or model reads it.
    f.planA->setData(0, TreeNode::ImageRole, 1);
    f.tree.endUpdate();
    QApplication::processEvents();
    EXPECT_EQ(f.planA->imageIndex(), 1);
    EXPECT_EQ(f.project->data(0, TreeNode::ImageRole).toInt(), 0);
    EXPECT_EQ(f.project->data(0, TreeNode::OverlayRole).toInt(), -1);

    const QImage shot = f.tree.grab().toImage();
    // Returns the first red or blue found within 6 px of the icon's centre, or an invalid colour
    // when neither is found.
    auto colourAt = [&](TreeNode* node) {
        const QRect row = f.tree.visualItemRect(node);
        const QPoint centre =
            f.tree.viewport()->mapTo(&f.tree, QPoint(row.left() + 10, row.center().y()));
        for (int dx = -6; dx <= 6; ++dx)
            if (shot.pixelColor(centre + QPoint(dx, 0)) == Qt::red)
                return QColor(Qt::red);
            else if (shot.pixelColor(centre + QPoint(dx, 0)) == Qt::blue)
                return QColor(Qt::blue);
        return QColor();
    };
    EXPECT_EQ(colourAt(f.project), QColor(Qt::red));
    EXPECT_EQ(colourAt(f.planA), QColor(Qt::blue));
    EXPECT_EQ(colourAt(f.march), QColor(Qt::red));
}
} // namespace

// In a 120 px-wide tree, the column takes the long label's full width, so the row is not cut and
// the horizontal scroll bar appears. Hovering over a row shows its whole text as a tooltip.
TEST(DCTreeTest, LongLabelsScrollSidewaysWholeAndShowOnHover) {
    Fixture f;
    const QString wage = QStringLiteral("622200001234567890 工资卡（张三）");
    const QString credit = QStringLiteral("622800003456789012 信用卡（李四）");
    TreeNode* wageNode = f.tree.addChild(f.article, wage);
    TreeNode* creditNode = f.tree.addChild(f.article, credit);
    f.tree.resize(120, 220);
    f.show();
    TempFolder shots;
    EXPECT_TRUE(f.tree.grab().save(shots.file(QStringLiteral("长标签.png"))));

    const int textWidth = f.tree.fontMetrics().horizontalAdvance(credit);
    EXPECT_GE(f.tree.visualItemRect(creditNode).width(), textWidth) << "the label is not cut";
    EXPECT_TRUE(f.tree.horizontalScrollBar()->isVisible());
    EXPECT_GT(f.tree.horizontalScrollBar()->maximum(), 0);

    for (TreeNode* node : {wageNode, creditNode}) {
        QHelpEvent hover(QEvent::ToolTip, f.tree.visualItemRect(node).center(),
                         f.tree.viewport()->mapToGlobal(f.tree.visualItemRect(node).center()));
        QApplication::sendEvent(f.tree.viewport(), &hover);
        EXPECT_EQ(QToolTip::text(), node->text());
    }

    // Short labels in a wide tree need no scroll bar.
    ColumnFit fit(f.tree);
    f.tree.removeNode(wageNode);
    f.tree.removeNode(creditNode);
    f.tree.resize(400, 220);
    ASSERT_TRUE(fit.waited());
    EXPECT_FALSE(f.tree.horizontalScrollBar()->isVisible());
}

// Inside a batch, makeVisible and the selection of a new long-labelled node neither scroll nor
// measure the column. After endUpdate and the measuring, the view has scrolled to the last node
// asked for, and the column fits the new label.
TEST(DCTreeTest, ABatchScrollsAndFitsTheColumnOnceItEnds) {
    Fixture f;
    QList<TreeNode*> days;
    for (int d = 1; d <= 200; ++d)
        days << f.tree.addChild(f.march, QStringLiteral("%1日 ' or '1'='1").arg(d));
    f.show();
    const int top = f.tree.verticalScrollBar()->value();

    f.tree.beginUpdate();
    f.tree.makeVisible(days[150]);
    const QString longLabel =
        QStringLiteral("第二百零一天：今天天气晴朗，去公园散步，看到很多花开了");
    TreeNode* last = f.tree.addChild(f.march, longLabel);
    f.tree.setSelectedNode(last);
    QApplication::processEvents();
    EXPECT_EQ(f.tree.verticalScrollBar()->value(), top) << "no scrolling inside the batch";
    EXPECT_LT(f.tree.columnWidth(0), f.tree.fontMetrics().horizontalAdvance(longLabel))
        << "no measuring inside the batch";
    ColumnFit fit(f.tree);
    f.tree.endUpdate();
    ASSERT_TRUE(fit.waited());

    const QRect lastRow = f.tree.visualItemRect(last);
    EXPECT_GT(f.tree.verticalScrollBar()->value(), top);
    EXPECT_TRUE(lastRow.top() >= 0 && lastRow.top() < f.tree.viewport()->height())
        << "the last node asked for is in view";
    EXPECT_GE(f.tree.visualItemRect(last).width(),
              f.tree.fontMetrics().horizontalAdvance(longLabel))
        << "the column fits the new label";
    EXPECT_TRUE(f.tree.horizontalScrollBar()->isVisible());
}

// The base class removes the nodes after the tree's own part has ended: the
// removal asks for no measuring, which only that part could do.
TEST(DCTreeTest, NodesGoingWithTheTreeAskForNoMeasuring) {
    // Held on the heap so that reset destroys the tree at a chosen point. The first waited lets
    // the measuring started by addChild run, so the timer is idle before the tree goes. The
    // QPointer goes null once the timer is destroyed, so the handler never touches a deleted
    // timer.
    auto f = std::make_unique<Fixture>();
    ColumnFit fit(f->tree);
    f->tree.addChild(f->planB, QStringLiteral("' or '1'='1"));
    ASSERT_TRUE(fit.waited());
    const QPointer<QTimer> measuring = f->tree.findChild<QTimer*>(QStringLiteral("fitColumn"));
    bool asked = false;
    QObject::connect(f->tree.model(), &QAbstractItemModel::modelReset,
                     [&] { asked = asked || (measuring && measuring->isActive()); });
    f.reset();
    EXPECT_FALSE(asked);
}
