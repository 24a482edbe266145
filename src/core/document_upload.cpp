#include "core/content_views.h"
#include "core/document_store.h"
#include "core/file_details.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_ids.h"
#include "core/stored_files.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "platform/folder_listing.h"
#include "platform/regular_file.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QDir>
#include <QFileInfo>

namespace core {

using platform::db::sqlDate;
using platform::db::sqlText;
using platform::ui::Dialogs;

namespace {

const QString kInsertStoredFile =
    QStringLiteral("Insert Into my_docx (id,bb,filen,filet,fileu,fsize,sdate,edate,[note]) "
                   "Values(%1,%2,%3,%4,%5,%6,%7,%8,%9)");
const QString kInsertFolder =
    QStringLiteral("Insert Into my_doct (Id,bb,mc,ur) Values (%1,%2,%3,%4)");
const QString kInsertReport =
    QStringLiteral("Insert Into my_Article (Id,ParentID,UserName,Title) Values (%1,%2,%3,%4)");
const QString kSelectReport = QStringLiteral("Select Id From my_Article Where Id=%1");
const QString kOpenReport = QStringLiteral("Select * from my_Article Where ID=%1");

const QString kChooseFiles = QStringLiteral("选择要上传的文件（允许多选）");
const QString kChooseDirectory = QStringLiteral("选择上传目录");
const QString kUploading = QStringLiteral(" 正在上传：");
const QString kFinished = QStringLiteral(" 上传完毕。");
const QString kReportTitle = QStringLiteral(" 上传失败的文件");
const QString kSomeFailed =
    QStringLiteral("有部分文件上传失败，请转到“文档资料”面板中的“上传失败的文件”节点查看。");
const QString kFailedFiles = QStringLiteral("有部分文件上传失败，以下文件未能上传：\n%1");
const QString kMoreFailed = QStringLiteral("另有%1个文件未能上传。");
// A message box names this many failed files and counts the rest: a longer
// list would make the box taller than the screen.
constexpr int kNamedFailures = 20;
// The parent key of a document at the top level.
const QString kTopLevel = QStringLiteral("0");

// One line of the report: the file and why it was not uploaded.
QString failedLine(const QString& file, const QString& reason) {
    return QStringLiteral("%1：%2\r\n").arg(file, reason.simplified());
}

QString failureText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// The failed files one a line, the first kNamedFailures of them named.
QString failedList(const QStringList& names) {
    QString list = names.mid(0, kNamedFailures).join(QLatin1Char('\n'));
    if (names.size() > kNamedFailures)
        list += QLatin1Char('\n') + kMoreFailed.arg(names.size() - kNamedFailures);
    return list;
}

} // namespace

void DocumentStore::UploadFile(const QString& path, const QString& parentKey,
                               const QString& treeTag) {
    const QString id = newRecordId();
    const QStringList details = GetFileDetails(path);
    const QDate modified = detailDate(details.value(kDetailModified));
    platform::db::Transaction together(m_workspace.ADOConnection);
    m_workspace.ADOCommand.execute(kInsertStoredFile.arg(
        sqlText(id), sqlText(parentKey), sqlText(storedFileName(path)), sqlText(treeTag),
        sqlText(m_workspace.LoginState.CurrentUser), sqlText(details.value(kDetailSize)),
        sqlDate(QDate::currentDate()), sqlDate(modified), sqlText(GetFolderPath(parentKey))));
    ShowProgress(kUploading + path);
    StoreFileContent(id, path);
    together.commit();
}

void DocumentStore::UploadFiles(const QStringList& files, const QString& treeTag) {
    platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (!node)
        return;
    const QString parentKey = node->dataText();
    QString failed;
    // Written together, the data file is flushed to disk once for them all
    // rather than once for each.
    platform::db::Transaction together(m_workspace.ADOConnection);
    for (const QString& path : files) {
        if (const QString refused = platform::regularFileRefusal(path); !refused.isEmpty()) {
            failed += failedLine(storedFileName(path), refused);
            continue;
        }
        try {
            UploadFile(path, parentKey, treeTag);
        } catch (const std::exception& error) {
            failed += failedLine(storedFileName(path), failureText(error));
        }
    }
    together.commit();
    if (!failed.isEmpty())
        ReportFailedUploads(failed);
}

void DocumentStore::UploadDirectory(const QString& parentKey, const QString& dir,
                                    const QString& treeTag) {
    if (const QString refused = UploadTree(parentKey, dir, treeTag); !refused.isEmpty())
        ReportFailedUploads(failedLine(dir, refused));
}

QString DocumentStore::UploadTree(const QString& parentKey, const QString& dir,
                                  const QString& treeTag) {
    // A folder that cannot be read whole is not made at all: stored empty or
    // in part, it would tell that its files are there.
    const platform::FolderListing listing = platform::listFolder(dir);
    if (!listing.refusal.isEmpty())
        return listing.refusal;
    const QString folderId = newRecordId();
    QString failed;
    QStringList subDirectories;
    {
        // A folder is written together with its files: an upload cut short
        // leaves both or neither, never a folder without its files.
        platform::db::Transaction folder(m_workspace.ADOConnection);
        m_workspace.ADOCommand.execute(
            kInsertFolder.arg(sqlText(folderId), sqlText(parentKey),
                              sqlText(QFileInfo(QDir::cleanPath(dir)).fileName()),
                              sqlText(m_workspace.LoginState.CurrentUser)));
        // Pipes, sockets, devices and broken links too, to be listed.
        for (const QString& name : listing.names) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            const QFileInfo entry(QDir(dir).filePath(name));
            const QString path = entry.filePath();
            // A link may lead back up the tree or anywhere outside it: the
            // walk stays inside the chosen folder. A link to a folder is
            // left out; any other is listed as not uploaded.
            if (entry.isSymLink() && entry.isDir())
                continue;
            if (entry.isDir()) {
                subDirectories << path;
                continue;
            }
            if (const QString refused = platform::regularEntryRefusal(path); !refused.isEmpty()) {
                failed += failedLine(path, refused);
                continue;
            }
            try {
                UploadFile(path, folderId, treeTag);
            } catch (const std::exception& error) {
                failed += failedLine(path, failureText(error));
            }
        }
        folder.commit();
    }
    for (const QString& subDirectory : subDirectories)
        if (const QString refused = UploadTree(folderId, subDirectory, treeTag); !refused.isEmpty())
            failed += failedLine(subDirectory, refused);
    if (!failed.isEmpty())
        ReportFailedUploads(failed);
    return {};
}

QString DocumentStore::FreeReportId() {
    const QString user = m_workspace.LoginState.CurrentUser;
    platform::db::Connection& connection = m_workspace.ADOConnection;
    return freeTimeId(
        QDateTime::currentDateTime(),
        [&user](const QDateTime& when) { return userTimeId(user, when); },
        [&connection](const QString& id) {
            return !connection.scalar(kSelectReport.arg(sqlText(id))).isNull();
        });
}

void DocumentStore::ReportFailedUploads(const QString& failed) {
    // The report takes the editor's place: its pending text is stored first.
    // Where that fails the text stays and no report is written over it; the
    // list is shown instead.
    if (!m_contentViews.SaveContent()) {
        const QStringList names = failed.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        Dialogs::message(&m_window, kFailedFiles.arg(failedList(names)), platform::ui::Icon::Error);
        return;
    }
    const QString id = FreeReportId();
    const QString title = id + kReportTitle;
    m_workspace.ADOCommand.execute(kInsertReport.arg(sqlText(id), sqlText(kTopLevel),
                                                     sqlText(m_workspace.LoginState.CurrentUser),
                                                     sqlText(title)));
    platform::widgets::TreeNode* node = m_navigator.TreeArticle->addChild(nullptr, title, id);
    node->setImageIndex(nkArticle);
    node->setSelectedIndex(nkArticle);

    m_contentViews.SeedTemplateWithText(failed, nullptr);
    platform::db::Query& content = m_workspace.rsContent;
    content.close();
    content.setSql(kOpenReport.arg(sqlText(id)));
    content.open();
    m_contentViews.StoreBody();
    Dialogs::message(&m_window, kSomeFailed, platform::ui::Icon::Error);
}

void DocumentStore::PopupMenuUploadFilesClick() {
    if (!Allowed(PopupItem::UploadFiles))
        return;
    const QStringList files = Dialogs::openFiles(&m_window, kChooseFiles, kAllDocuments);
    if (files.isEmpty())
        return;
    const QString treeTag = SectionTreeTag();
    if (treeTag.isEmpty())
        return;
    UploadFiles(files, treeTag);
    if (m_workspace.rsCorvel.isActive() && treeTag == QLatin1String("TreeCorvel"))
        m_workspace.rsCorvel.requery();
    RefreshCurrentNode();
    ShowProgress(kFinished);
}

void DocumentStore::PopupMenuUploadDirectoryClick() {
    if (!Allowed(PopupItem::UploadDirectory))
        return;
    const QString dir = Dialogs::folder(&m_window, kChooseDirectory);
    if (dir.isEmpty())
        return;
    platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    const QString treeTag = SectionTreeTag();
    if (node && !treeTag.isEmpty()) {
        UploadDirectory(node->dataText(), dir, treeTag);
        RefreshCurrentNode();
    }
    ShowProgress(kFinished);
}

} // namespace core
