#pragma once

#include "core/main_controls.h"
#include "core/record_view.h"

class QObject;

namespace platform::widgets {
class TreeNode;
}
namespace controls {
class DBGridTen;
}

namespace core {

class CommandStates;
class ContentViews;
class ImagePreview;
class RecordHooks;
class StatusLine;
class Workspace;

// The one place where a view opens: `TreeChange` remembers the node, resets
// the filter fields and sort, opens the record query for the node's kind (or
// the content view of a diary or document node) and brings its surface to
// the front, then lets the status line and the editing panel follow.
class ViewDispatch {
public:
    using TreeNode = platform::widgets::TreeNode;

    ViewDispatch(Workspace& workspace, const NavigatorControls& navigator,
                 const CalendarControls& calendar, const RecordGridControls& grids,
                 const FilterBarControls& filterBar, const EditPanelControls& editPanels,
                 ContentViews& contentViews, CommandStates& commandStates, StatusLine& statusLine,
                 RecordHooks& records, ImagePreview& imagePreview);

    // A null node from the diary or document tree: that tree lost the node
    // shown and has none left.
    void TreeChange(QObject* sender, TreeNode* node);

    // The grid the grid printer prints.
    controls::DBGridTen* printedGrid() const { return m_printedGrid; }

    // What the dispatch knows of a node of the information-management tree.
    ViewContext contextOf(TreeNode* node) const;

private:
    // No node is left to show: nothing is offered that needs one.
    void ShowNoNode();
    void SetFilterFields(int kind);
    void ShowRecordView(TreeNode* node);
    void ApplyRecordView(TreeNode* node, const RecordView& view);

    Workspace& m_workspace;
    const NavigatorControls& m_navigator;
    const CalendarControls& m_calendar;
    const RecordGridControls& m_grids;
    const FilterBarControls& m_filterBar;
    const EditPanelControls& m_editPanels;
    ContentViews& m_contentViews;
    CommandStates& m_commandStates;
    StatusLine& m_statusLine;
    RecordHooks& m_records;
    ImagePreview& m_imagePreview;
    controls::DBGridTen* m_printedGrid = nullptr;
};

} // namespace core
