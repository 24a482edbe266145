#pragma once

#include "core/record_view.h"

#include <functional>

class QObject;
class QWidget;

namespace platform::widgets {
class TreeNode;
}
namespace controls {
class DBGridTen;
}

namespace core {

class TFormMain;

// The one place where a view opens: `TreeChange` remembers the node, resets
// the filter fields and sort, opens the record query for the node's kind and
// brings its surface to the front, then lets the command states, the status
// line and the editing panel follow.
class ViewDispatch {
public:
    using TreeNode = platform::widgets::TreeNode;

    explicit ViewDispatch(TFormMain& form);

    void TreeChange(QObject* sender, TreeNode* node);

    // The grid the grid printer prints.
    controls::DBGridTen* printedGrid() const { return m_printedGrid; }

    // What the other behaviours of the window plug in; unset ones are skipped.
    struct Followers {
        std::function<void(QObject* sender)> ComboBoxFieldNameChange;
        std::function<void(TreeNode*)> LoadMoneyPickLists;
        std::function<void()> ShowMoneyPie;
        std::function<void()> ShowImagePreview;
        // The content views of the diary and document trees.
        std::function<void(QObject* sender, TreeNode*)> ShowContentView;
        std::function<void(TreeNode*)> UpdateCommandStates;
        std::function<void(TreeNode*)> UpdateStatusLine;
        std::function<void()> rsCorvelAfterScroll;
    } followers;

    // What the dispatch knows of a node of the information-management tree.
    ViewContext contextOf(TreeNode* node) const;

private:
    void SetFilterFields(int kind);
    void ShowRecordView(TreeNode* node);
    void ApplyRecordView(TreeNode* node, const RecordView& view);
    void ShowFileNodeInArticleTree(TreeNode* node);

    TFormMain& m_form;
    controls::DBGridTen* m_printedGrid = nullptr;
};

} // namespace core
