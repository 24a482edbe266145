/*
 * Connects the in-place edit signal of the Corvel, diary and article trees to TreeEdited, which
 * runs inside reportErrors with the window. TreeEdited cleans the typed name and first puts the
 * node's current text back into the edit text. It then asks Duplicate for a refusal, and only
 * after Store returns does it set the edit text to the new name. Store chooses one UPDATE by the
 * node's image index. Most kinds find their row by the node's data text as its id; subjects and
 * categories find theirs by the old name and, for categories, the names of the nodes above.
 */
#include "core/node_rename.h"

#include "core/document_store.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/node_names.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlName;
using platform::db::sqlText;
using platform::widgets::DCTree;

namespace {

// Every placeholder is filled with a value that has gone through sqlText, or through sqlName for
// the table name.
const QString kRenamePlan = QStringLiteral("Update my_Plan Set Project=%1 Where id=%2");
const QString kRenameDepartment =
    QStringLiteral("Update my_department Set department=%1 Where id=%2");
const QString kRenameSubject =
    QStringLiteral("Update my_money Set projectid=%1 Where projectid=%2");
const QString kSelectAccount = QStringLiteral("Select id From my_Bank Where Account=%1");
const QString kRenameAccount = QStringLiteral("Update my_Bank Set Account=%1 Where id=%2");
const QString kRenameCategory1 = QStringLiteral("Update my_Library Set C1=%1 Where C1=%2");
const QString kRenameCategory2 =
    QStringLiteral("Update my_Library Set C2=%1 Where C1=%2 And C2=%3");
const QString kRenameCategory3 =
    QStringLiteral("Update my_Library Set C3=%1 Where C1=%2 And C2=%3 And C3=%4");
// %1 is the diary note table named in the login state, quoted by sqlName.
const QString kRenameDiaryNote = QStringLiteral("Update %1 Set Title=%2 Where Id=%3");
const QString kRenameArticle = QStringLiteral("Update my_Article Set Title=%1 Where Id=%2");
const QString kRenameFolder = QStringLiteral("Update my_doct Set mc=%1 Where id=%2");
const QString kRenameFile = QStringLiteral("Update my_docx Set filen=%1 Where id=%2");
const QString kRenameSupportItem = QStringLiteral("Update my_Support Set mc=%1 Where id=%2");

// The kinds whose names must differ: among the node's siblings (the node
// included, so its own name again is refused too), or for accounts among
// all accounts of the file.
struct UniqueName {
    TNodeKind kind;
    bool amongAllAccounts;
    const char* refusal;
};
// Only these kinds are checked. A kind not listed here, such as a plan or a folder, may take any
// name, even one a sibling already has.
const UniqueName kUniqueNames[] = {
    {nkDepartment, false, "更改失败！更改后的部门名称已存在。"},
    {nkMoneySubject, false, "更改失败！更改后的收支科目已存在。"},
    {nkBankAccount, true, "更改失败！更改后的账号已存在。"},
    {nkCategory1, false, "更更改失败！改后的物料一级分类已存在。"},
    {nkCategory2, false, "更更改失败！改后的物料二级分类已存在。"},
    {nkCategory3, false, "更改失败！更改后的物料三级分类已存在。"},
};

// A node without a parent is compared with the tree's top-level nodes. For example, renaming a
// department to its current name finds the node itself and returns true.
bool siblingNamed(const platform::widgets::TreeNode* node, const QString& name) {
    const platform::widgets::TreeNode* parent = node->parentNode();
    const DCTree* tree = node->tree();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const platform::widgets::TreeNode* sibling =
            parent ? parent->childNode(i) : tree->rootAt(i);
        if (sibling->text() == name)
            return true;
    }
    return false;
}

QString textOf(const platform::widgets::TreeNode* node) {
    return node ? node->text() : QString();
}

} // namespace

NodeRename::NodeRename(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                       DocumentStore& documentStore)
    : m_workspace(workspace), m_window(window), m_documentStore(documentStore) {
    // The window is the context object of each connection, so the handler is not called once the
    // window is gone.
    for (DCTree* tree : {navigator.TreeCorvel, navigator.TreeDiary, navigator.TreeArticle})
        QObject::connect(tree, &DCTree::nodeEdited, &window,
                         [this, tree](TreeNode* node, QString* text) {
                             reportErrors(&m_window, [&] { TreeEdited(tree, node, *text); });
                         });
}

void NodeRename::TreeEdited(QObject*, TreeNode* node, QString& text) {
    if (!node)
        return;
    // The name is cleaned before the old text is written back, so `name` is the only copy of what
    // was typed.
    const QString name = cleanNodeName(text);
    // Until the name is stored the node keeps its old text.
    text = node->text();
    // A name that is empty after trimming is dropped without a message.
    if (name.isEmpty())
        return;
    const QString refusal = Duplicate(node, name);
    if (!refusal.isEmpty()) {
        platform::ui::Dialogs::message(&m_window, refusal, platform::ui::Icon::Error);
        return;
    }
    // If Store throws, the next line is skipped and the old text stays.
    Store(node, name);
    text = name;
}

QString NodeRename::Duplicate(const TreeNode* node, const QString& name) {
    for (const UniqueName& unique : kUniqueNames) {
        if (unique.kind != node->imageIndex())
            continue;
        // For accounts the database is asked whether any my_Bank row holds that account, so an
        // account the tree does not show still counts as taken. Other kinds are compared with the
        // texts of the node's siblings.
        const bool taken =
            unique.amongAllAccounts
                ? !m_workspace.ADOConnection.scalar(kSelectAccount.arg(sqlText(name))).isNull()
                : siblingNamed(node, name);
        // Each kind has one entry, so the first match decides.
        return taken ? QString::fromUtf8(unique.refusal) : QString();
    }
    return {};
}

void NodeRename::Store(const TreeNode* node, const QString& name) {
    const QString value = sqlText(name);
    // For the kinds found by id, the node's data text is the record id.
    const QString key = sqlText(node->dataText());
    // Subjects and categories are found by the names they had.
    const QString old = sqlText(node->text());
    const TreeNode* parent = node->parentNode();
    // A top-level node has no parent; textOf then gives an empty QString rather than dereferencing
    // null.
    const QString parentText = sqlText(textOf(parent));
    const QString grandparentText = sqlText(textOf(parent ? parent->parentNode() : nullptr));
    platform::db::Command& command = m_workspace.ADOCommand;
    switch (node->imageIndex()) {
    case nkPlan:
    case nkMyProject:
        command.execute(kRenamePlan.arg(value, key));
        break;
    case nkDepartment:
        command.execute(kRenameDepartment.arg(value, key));
        break;
    case nkMoneySubject:
        // A subject is found by its name, so every my_money row whose projectid holds the old name
        // gets the new one.
        command.execute(kRenameSubject.arg(value, old));
        break;
    case nkBankAccount:
        command.execute(kRenameAccount.arg(value, key));
        break;
    case nkCategory1:
        command.execute(kRenameCategory1.arg(value, old));
        break;
    case nkCategory2:
        // Duplicate checks names only among siblings, so the same second-level name can sit under
        // two first-level categories; the parent's name picks out the right rows.
        command.execute(kRenameCategory2.arg(value, parentText, old));
        break;
    case nkCategory3:
        // A third-level category is found by its grandparent's name, its parent's name and its old
        // name.
        command.execute(kRenameCategory3.arg(value, grandparentText, parentText, old));
        break;
    case nkDiaryNote:
        command.execute(
            kRenameDiaryNote.arg(sqlName(m_workspace.LoginState.DiaryNoteTable), value, key));
        break;
    case nkArticle:
        command.execute(kRenameArticle.arg(value, key));
        break;
    case nkFolder: {
        // The paths the folder's files keep name it: both change or neither.
        platform::db::Transaction transaction(m_workspace.ADOConnection);
        command.execute(kRenameFolder.arg(value, key));
        // The folder paths are updated in the same transaction as the rename; if this throws,
        // commit is not reached.
        m_documentStore.UpdateFolderPaths(node->dataText());
        transaction.commit();
        break;
    }
    case nkFile:
        command.execute(kRenameFile.arg(value, key));
        break;
    case nkSupportItem:
        command.execute(kRenameSupportItem.arg(value, key));
        break;
    // Any other kind stores nothing, and TreeEdited then shows the new name all the same.
    default:
        break;
    }
}

} // namespace core
