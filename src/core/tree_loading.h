#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class Workspace;

// Builds the three navigation trees when the main window opens, loads
// deeper levels one step ahead on expansion, and finds and adds the nodes
// of a diary date. Statements run through the scratch query rsTemp.
class TreeLoading {
public:
    using DCTree = platform::widgets::DCTree;
    using TreeNode = platform::widgets::TreeNode;

    TreeLoading(Workspace& workspace, DCTree& treeDiary);

    void LoadCorvelTree(DCTree& tree);
    void LoadDiaryTree(DCTree& tree);
    void LoadArticleTree(DCTree& tree);
    // Loads the grandchildren of node, so each child shows whether it expands.
    void TreeExpanded(DCTree& sender, TreeNode* node);
    // The expansion step of one node: appends its children by its kind.
    void loadChildrenOf(TreeNode* node);
    // The plans whose parent is the node, as nodes of `kind` (plans or work
    // records), then the node's stored files.
    void loadSubPlans(TreeNode* node, int kind);

    // Before a command writes the row of a new child of `parent`: the
    // children `parent` already has are loaded first, so that loading them
    // later can neither stop at the new child, leaving its siblings out, nor
    // load it a second time.
    void LoadChildrenBeforeAdding(TreeNode* parent);
    // Empties a node and loads its children again from the data file, then
    // expands it with all its descendants, which loads each level below.
    void ReloadChildren(TreeNode* node);

    static QString DayOfWeekAbbr(const QDate& date);
    // Adds a diary node as the last child, or at `index` when one is given.
    TreeNode* AddDiaryNode(TreeNode* parent, const QString& text, DCTree& tree, int kind,
                           const QString& key, int index = -1);
    bool LocateDiaryNode(const QDate& date);
    // The day node of `date` in TreeDiary, or null; the selection stays.
    TreeNode* FindDiaryNode(const QDate& date) const;
    // Adds the day node of `date`, with the year and month nodes it lacks, each
    // among its siblings in date order as a load of the tree places it, and
    // selects it; returns the day node. Every command that makes a day uses it.
    TreeNode* AddDiaryDateNode(const QDate& date);

    // Appends a node of `kind` (its picture) with `key` under `parent`, or
    // as the last root; with an `index`, inserts it there.
    static TreeNode* addNode(DCTree& tree, TreeNode* parent, const QString& text, int kind,
                             const QString& key, int index = -1);

private:
    // One node per row of the statement: text and key from the named fields,
    // the finished overlay where the row's status is "T".
    void addRows(DCTree& tree, TreeNode* parent, const QString& sql, int kind,
                 const QString& textField, const QString& keyField, bool withOverlay = false);
    void addStoredFiles(DCTree& tree, TreeNode* parent, const QString& key);
    TreeNode* findChild(DCTree& tree, TreeNode* parent, const QString& key) const;
    // The place among the children of `parent` (the roots when null) before
    // the first that comes `later`; after them all when none does.
    static int placeInOrder(DCTree& tree, TreeNode* parent,
                            const std::function<bool(const TreeNode*)>& later);

    Workspace& m_workspace;
    DCTree& m_treeDiary;
};

} // namespace core
