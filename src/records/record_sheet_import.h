#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform::widgets {
class TreeNode;
}

namespace core {
class CommandStates;
class TreeLoading;
class ViewDispatch;
class Workspace;
struct MainMenuControls;
struct NavigatorControls;
struct StatusControls;
} // namespace core

namespace records {

// The File menu's import of a workbook's rows as new records below the
// selected node of the information tree, in the record sheet its header
// and the node's kind name; the node is loaded again afterwards.
class SheetImport {
public:
    using TreeNode = platform::widgets::TreeNode;

    // Workbooks with more data rows are refused before anything is added.
    static constexpr int kMaxRows = 200'000;
    // The most text one import stores (UTF-8, as the data file holds it), as
    // for a text file: memo columns declare no length, and a small workbook
    // repeating one shared text must not write gigabytes.
    static constexpr qint64 kMaxTextBytes = 32 * 1024 * 1024;

    SheetImport(QWidget& window, core::Workspace& workspace, const core::MainMenuControls& menu,
                const core::NavigatorControls& navigator, const core::StatusControls& status,
                core::CommandStates& commandStates, core::TreeLoading& treeLoading,
                core::ViewDispatch& viewDispatch);

    void MenuFileBatchInputCorvelClick();

private:
    // Adds the rows and gives the status text that reports the outcome; none
    // when the workbook is refused as a whole.
    std::optional<QString> BatchInputCorvelExcel(const QString& path, TreeNode* node);

    QWidget& m_window;
    core::Workspace& m_workspace;
    const core::NavigatorControls& m_navigator;
    const core::StatusControls& m_status;
    core::CommandStates& m_commandStates;
    core::TreeLoading& m_treeLoading;
    core::ViewDispatch& m_viewDispatch;
};

} // namespace records
