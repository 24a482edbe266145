/*
 * Keeps the stored-document folders of the document store and serves the context-menu commands on
 * folders and stored files. Each command re-checks its rule against the origin of the last menu
 * shown, then finds its file through the grid row or the current tree node. A folder's display
 * path is built by walking parent keys through the shared rsTemp query, and it is written to the
 * rows of the files in that folder and every subfolder.
 */
#include "core/document_store.h"

#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/content_views.h"
#include "core/form_note.h"
#include "core/main_controls.h"
#include "core/status_line.h"
#include "core/stored_files.h"
#include "core/tree_loading.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"

#include <QLabel>
#include <QTemporaryDir>

namespace core {

using platform::db::sqlText;

namespace {

const QString kSelectFolder = QStringLiteral("Select id,bb,mc,ur From my_doct Where id=%1");
const QString kSelectSubFolders = QStringLiteral("Select id,bb,mc,ur From my_doct Where bb=%1");
// This writes the folder's path into the note field of every file whose bb is the folder.
const QString kSetFolderPath = QStringLiteral("Update my_docx Set [note]=%1 Where bb=%2");

// Every path begins with this root label.
const QString kFolderRootPath = QStringLiteral("资料管理 \\ ");
const QString kPathSeparator = QStringLiteral(" \\ ");
const QString kBuildingPath = QStringLiteral(" 正在更新文件路径... ");

} // namespace

DocumentStore::DocumentStore(Workspace& workspace, QWidget& window,
                             const NavigatorControls& navigator, const ContextMenuControls& popup,
                             const StatusControls& status, CommandStates& commandStates,
                             TreeLoading& treeLoading, ContentViews& contentViews,
                             ViewDispatch& viewDispatch, StatusLine& statusLine)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_status(status),
      m_commandStates(commandStates), m_treeLoading(treeLoading), m_contentViews(contentViews),
      m_viewDispatch(viewDispatch), m_statusLine(statusLine) {
    // Each listed item is bound to its handler, and each handler checks Allowed itself.
    const std::pair<PopupItem, void (DocumentStore::*)()> commands[] = {
        {PopupItem::ViewFile, &DocumentStore::PopupMenuViewFileClick},
        {PopupItem::Download, &DocumentStore::PopupMenuDownloadClick},
        {PopupItem::UpdateFile, &DocumentStore::PopupMenuUpdateFileClick},
        {PopupItem::UploadFiles, &DocumentStore::PopupMenuUploadFilesClick},
        {PopupItem::UploadDirectory, &DocumentStore::PopupMenuUploadDirectoryClick},
        {PopupItem::FolderPropertise, &DocumentStore::PopupMenuFolderPropertiseClick}};
    for (const auto& [item, handler] : commands)
        bindAction(popup.item(item), &window, this, handler);
}

DocumentStore::~DocumentStore() = default;

bool DocumentStore::Allowed(PopupItem item) const {
    // The rule is tested against where the last menu opened, not the current focus.
    return m_commandStates.Allows(item, m_commandStates.LastMenuOrigin());
}

QString DocumentStore::MenuFileId() const {
    // From the grid, the file is the row under the cursor in rsCorvel. Elsewhere, it is the
    // current node's data, or empty when no node is current.
    if (m_commandStates.LastMenuOrigin().surface == MenuSurface::Grid)
        return m_workspace.rsCorvel.field(QStringLiteral("id")).asString();
    platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    return node ? node->dataText() : QString();
}

QString DocumentStore::SectionTreeTag() const {
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel)
        return QStringLiteral("TreeCorvel");
    if (section == m_navigator.TabBarArticle)
        return QStringLiteral("TreeArticle");
    // Any other section gives an empty tag.
    return {};
}

void DocumentStore::RefreshCurrentNode() {
    if (platform::widgets::TreeNode* node = m_workspace.FCurrentNode)
        m_treeLoading.ReloadChildren(node);
}

void DocumentStore::ShowProgress(const QString& text) {
    m_status.StatusBar->setText(text);
    // The repaint shows the text at once, even during long work that runs before the event loop
    // gets control again.
    m_status.StatusBar->repaint();
}

QString DocumentStore::GetFolderPath(const QString& id) {
    // rsTemp is shared. It is closed and reopened for each step and left open on the last folder
    // found.
    platform::db::Query& folder = m_workspace.rsTemp;
    QString path;
    // A chain of folders that leads back into itself ends where it repeats.
    QSet<QString> passed;
    for (QString next = id; !passed.contains(next);) {
        passed.insert(next);
        folder.close();
        folder.setSql(kSelectFolder.arg(sqlText(next)));
        folder.open();
        // A parent with no row ends the chain. This is the top, or a dangling key.
        if (folder.isEmpty())
            break;
        path = folder.field(QStringLiteral("mc")).asString() + kPathSeparator + path;
        next = folder.field(QStringLiteral("bb")).asString();
    }
    path = kFolderRootPath + path;
    ShowProgress(kBuildingPath + path);
    return path;
}

void DocumentStore::UpdateFolderPaths(const QString& id) {
    QSet<QString> done;
    UpdateFolderPathsFrom(id, done);
}

void DocumentStore::UpdateFolderPathsFrom(const QString& id, QSet<QString>& done) {
    // The done set visits each folder once, even if subfolder links form a loop.
    if (done.contains(id))
        return;
    done.insert(id);
    m_workspace.ADOCommand.execute(kSetFolderPath.arg(sqlText(GetFolderPath(id)), sqlText(id)));
    // This uses its own query, because GetFolderPath reuses rsTemp during the recursion and would
    // replace the list.
    platform::db::Query folders(m_workspace.ADOConnection);
    folders.setSql(kSelectSubFolders.arg(sqlText(id)));
    folders.open();
    for (folders.first(); !folders.eof(); folders.next())
        UpdateFolderPathsFrom(folders.field(QStringLiteral("id")).asString(), done);
}

void DocumentStore::StoreFileContent(const QString& id, const QString& path) {
    platform::db::Query file(m_workspace.ADOConnection);
    if (!openStoredFile(file, id))
        throw platform::db::Error(QStringLiteral("找不到要更新的文件。"));
    file.edit();
    file.field(QStringLiteral("filed")).loadFromFile(path);
    file.post();
}

void DocumentStore::PopupMenuFolderPropertiseClick() {
    if (!Allowed(PopupItem::FolderPropertise))
        return;
    platform::widgets::TreeNode* folder = m_navigator.TreeCorvel->selectedNode();
    if (!folder)
        return;
    {
        TFormNote note(m_workspace, *folder, &m_window);
        note.ShowModal();
    }
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

} // namespace core
