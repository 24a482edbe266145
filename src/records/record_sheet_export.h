#pragma once

#include "records/record_sheet_layouts.h"

#include <QSet>
#include <QString>

#include <optional>

class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {
class CommandStates;
class Workspace;
struct MainMenuControls;
struct NavigatorControls;
struct StatusControls;
} // namespace core

namespace records {

class StatusProgress;

// The File menu's export of the selected node's records into a new .xlsx
// workbook, in the record sheet of the node's kind: the rows the node's view
// shows, or for plans and support items the subtree below the node, as far
// as the user may see it.
class SheetExport {
public:
    using TreeNode = platform::widgets::TreeNode;

    SheetExport(QWidget& window, core::Workspace& workspace, const core::MainMenuControls& menu,
                const core::NavigatorControls& navigator, const core::StatusControls& status,
                core::CommandStates& commandStates);

    void MenuFileBatchOutputCorvelClick();

private:
    class SheetRows;

    void BatchOutputCorvelExcel(TreeNode* node, RecordSheet sheet, const QString& path);
    void WritePlanTree(SheetRows& out, const QString& planId);
    void WriteSupportTree(SheetRows& out, const QString& itemId);
    void WriteStoredFiles(SheetRows& out, const QString& folderId);
    void writeTree(SheetRows& out, const QString& selectAll, const QString& rootId,
                   const std::optional<QSet<QString>>& shown);

    QWidget& m_window;
    core::Workspace& m_workspace;
    const core::NavigatorControls& m_navigator;
    const core::StatusControls& m_status;
    core::CommandStates& m_commandStates;
};

} // namespace records
