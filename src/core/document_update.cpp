/*
 * Replaces the bytes of a stored file with a disk file the user picks, then refreshes the tree.
 * PopupMenuUpdateFileClick checks the menu permission and that the uploader in rsCorvel's current
 * row (fileu) is the login user. It then writes the new content and the row's name, size and dates
 * inside one transaction.
 */
#include "core/account_name.h"
#include "core/document_store.h"
#include "core/file_details.h"
#include "core/node_kind.h"
#include "core/stored_files.h"
#include "core/tree_loading.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlText;
using platform::ui::Dialogs;

namespace {

// sdate takes today's date and edate the chosen file's modification date, both as SQL date
// literals.
const QString kUpdateStoredFile =
    QStringLiteral("Update my_docx Set filen=%1,fsize=%2,sdate=%3,edate=%4 Where id = %5");
const QString kOnlyOwnFiles = QStringLiteral("只允许更新本人上传的文件。");
const QString kChooseReplacement = QStringLiteral("选择要替换当前文件的文件");

} // namespace

void DocumentStore::PopupMenuUpdateFileClick() {
    if (!Allowed(PopupItem::UpdateFile))
        return;
    platform::db::Query& rows = m_workspace.rsCorvel;
    platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (!node || rows.isEmpty())
        return;
    // The grid's row in a list of files, the file itself in a file's view.
    if (!isAccountName(rows.field(QStringLiteral("fileu")).asString(),
                       m_workspace.LoginState.CurrentUser)) {
        Dialogs::message(&m_window, kOnlyOwnFiles, platform::ui::Icon::Error);
        return;
    }
    const QString chosen = Dialogs::openFile(&m_window, kChooseReplacement, kAllDocuments);
    if (chosen.isEmpty())
        return;
    const QString name = storedFileName(chosen);
    const QStringList details = GetFileDetails(chosen);
    const QDate modified = detailDate(details.value(kDetailModified));
    const QString target = MenuFileId();
    {
        // Commit is reached only when both the content write and the row update have returned, so
        // the two are written as one.
        platform::db::Transaction together(m_workspace.ADOConnection);
        StoreFileContent(target, chosen);
        m_workspace.ADOCommand.execute(kUpdateStoredFile.arg(
            sqlText(name), sqlText(details.value(kDetailSize)), sqlDate(QDate::currentDate()),
            sqlDate(modified), sqlText(target)));
        together.commit();
    }
    // A file node takes the new name directly. A folder node reloads its children, because the
    // renamed file is listed under it.
    if (node->imageIndex() == nkFile)
        node->setText(name);
    else if (isKindOf(node->imageIndex(), {nkFolderRoot, nkFolder}))
        m_treeLoading.ReloadChildren(node);
    m_viewDispatch.TreeChange(node->tree(), node);
}

} // namespace core
