#pragma once

#include "core/popup_items.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class QWidget;

namespace core {

class CommandStates;
class ContentViews;
class StatusLine;
class TreeLoading;
class ViewDispatch;
class Workspace;
struct ContextMenuControls;
struct NavigatorControls;
struct StatusControls;

// Files of any kind stored whole in the data file, one `my_docx` row each,
// under a folder (`my_doct`), a plan or a document: uploading files and
// directory trees, opening, saving and replacing a stored file, the folder
// path text every stored file keeps, and the folder note.
class DocumentStore {
public:
    DocumentStore(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                  const ContextMenuControls& popup, const StatusControls& status,
                  CommandStates& commandStates, TreeLoading& treeLoading,
                  ContentViews& contentViews, ViewDispatch& viewDispatch, StatusLine& statusLine);
    ~DocumentStore();

    // "资料管理 \ " and the names of the folders from the top down to the
    // folder `id`, each followed by " \ "; just the first part for an id
    // that is no folder. Shown in the status line as it is built.
    QString GetFolderPath(const QString& id);
    // Rewrites the folder path of the files of folder `id` and, all the way
    // down, of its sub-folders' files.
    void UpdateFolderPaths(const QString& id);
    // Puts the bytes of the file at `path` into the stored file `id`.
    void StoreFileContent(const QString& id, const QString& path);

    // Writes the stored file `id` into a folder of this user's own and
    // hands it to the desktop; a program or script only when the user
    // agrees. Says so when no program on the desktop opens it.
    void OpenStoredFile(const QString& id);
    // Saves the stored file `id` where the user chooses.
    void DownloadFile(const QString& id);
    // Stores the files under the current node, tagged with the tree they
    // were uploaded in; files that fail are listed in a report document,
    // each with why: what it is when it is no regular file.
    void UploadFiles(const QStringList& files, const QString& treeTag);
    // Stores the directory `dir` as a folder under `parentKey`, its files
    // and, as sub-folders, its sub-directories, each folder written
    // together with its files. Links are not followed: one to a folder is
    // left out, any other is listed as failed, as are pipes, sockets and
    // devices, each with what it is, and directories that cannot be read,
    // with why. Each directory's failures are listed in a report document of
    // their own.
    void UploadDirectory(const QString& parentKey, const QString& dir, const QString& treeTag);

    void PopupMenuViewFileClick();
    void PopupMenuDownloadClick();
    void PopupMenuUpdateFileClick();
    void PopupMenuUploadFilesClick();
    void PopupMenuUploadDirectoryClick();
    // The folder note dialog of the selected folder.
    void PopupMenuFolderPropertiseClick();

private:
    static inline const QString kAllDocuments = QStringLiteral("所有文档(*.*) (*)");

    bool Allowed(PopupItem item) const;
    // The stored file the context menu's commands act on: the grid's row,
    // or the current node.
    QString MenuFileId() const;
    // "TreeCorvel" or "TreeArticle" by the active section; empty in the diary.
    QString SectionTreeTag() const;
    void RefreshCurrentNode();
    void ShowProgress(const QString& text);
    // One file under `parentKey`, stored whole or not at all; throws when
    // it fails.
    void UploadFile(const QString& path, const QString& parentKey, const QString& treeTag);
    // UploadDirectory but for the directory itself: why it was not stored
    // when it cannot be read, for its parent's list; empty when stored.
    QString UploadTree(const QString& parentKey, const QString& dir, const QString& treeTag);
    void ReportFailedUploads(const QString& failed);
    QString FreeReportId();
    void UpdateFolderPathsFrom(const QString& id, QSet<QString>& done);
    QString OpenedFilesFolder();

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const StatusControls& m_status;
    CommandStates& m_commandStates;
    TreeLoading& m_treeLoading;
    ContentViews& m_contentViews;
    ViewDispatch& m_viewDispatch;
    StatusLine& m_statusLine;
    std::unique_ptr<QTemporaryDir> m_openedFiles;
};

} // namespace core
