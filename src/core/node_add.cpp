/*
 * Handles the popup add command on the tree by choosing an add routine from the current node's
 * image index. Each routine writes a new record with fixed defaults, either through the workspace
 * grid query via postNewRow or through a direct SQL command. For kinds that are tree nodes, it
 * then appends a child node and usually selects it. Every routine is handed the one id made by
 * newRecordId for that click. Subject and material category kinds only add a captioned node keyed
 * kUnsavedKey and write no row. After the switch, the status line and the record hooks are brought
 * up to date for the current node.
 */
#include "core/node_add.h"

#include "core/account_name.h"
#include "core/action_binding.h"
#include "core/cash_account.h"
#include "core/command_states.h"
#include "core/file_reviews.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_hooks.h"
#include "core/record_ids.h"
#include "core/status_line.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"

#include <initializer_list>

namespace core {

using platform::db::Query;
using platform::db::sqlText;

namespace {

// Default captions and field values. A caption used as node text matches the stored name where
// both are written, so pendingChild can find a node that was never renamed by this text.
const QString kNewPlan = QStringLiteral("新建任务");
const QString kNewDepartment = QStringLiteral("新建部门");
const QString kNewSubject = QStringLiteral("新建科目");
const QString kNewAccount = QStringLiteral("新建账号");
const QString kNewFolder = QStringLiteral("新建资料类别");
const QString kNewSupportItem = QStringLiteral("保障条件名称");
const QString kDailyMoney = QStringLiteral("日常收支");
const QString kDeposit = QStringLiteral("存款");
// The key of a subject or category node that no row carries yet.
const QString kUnsavedKey = QStringLiteral("00");

// Each placeholder is filled through QString::arg with the sqlText form of a value.
const QString kSelectParentPlan =
    QStringLiteral("Select id,datebegin,dateend,person From qs_Plan Where id=%1");
const QString kInsertDepartment =
    QStringLiteral("Insert Into my_Department(Id,Department) Values (%1,%2)");
const QString kInsertMembership =
    QStringLiteral("Insert Into my_department_menber(Id,FriendId,DepartmentId) Values (%1,%2,%3)");
const QString kInsertFolder =
    QStringLiteral("Insert Into my_doct (id,bb,mc,ur) Values (%1,%2,%3,%4)");

// One assignment for postNewRow: the field name as Latin-1 text and a value whose meta type picks
// the setter.
struct FieldValue {
    const char* field;
    QVariant value;
};

// Appends a row with `values` and posts it. A row the engine refuses is
// dropped again, so the grid shows only what the file holds.
void postNewRow(Query& rows, std::initializer_list<FieldValue> values) {
    // append opens the edit row that the fields below are set on before post writes it.
    rows.append();
    try {
        for (const FieldValue& v : values) {
            platform::db::Field field = rows.field(QString::fromLatin1(v.field));
            // Dates and date-times use their own setters. Every other value, including the null
            // QString used for blank fields, goes through setValue.
            if (v.value.typeId() == QMetaType::QDate)
                field.setDate(v.value.toDate());
            else if (v.value.typeId() == QMetaType::QDateTime)
                field.setDateTime(v.value.toDateTime());
            else
                field.setValue(v.value);
        }
        rows.post();
    } catch (...) {
        rows.cancel();
        // The exception still reaches the caller, so the add routine stops before it appends any
        // node.
        throw;
    }
}

// Gives an empty caption for a missing node. This covers the parent and grandparent of a
// third-level category.
QString textOf(const platform::widgets::TreeNode* node) {
    return node ? node->text() : QString();
}

} // namespace

// Holds references only, so the workspace and every control passed in must outlive this object.
// The popup AddNode item is bound with the window as context.
NodeAdd::NodeAdd(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                 const ContextMenuControls& popup, TreeLoading& treeLoading,
                 CommandStates& commandStates, StatusLine& statusLine, RecordHooks& records)
    : m_workspace(workspace), m_navigator(navigator), m_treeLoading(treeLoading),
      m_commandStates(commandStates), m_statusLine(statusLine), m_records(records) {
    bindAction(popup.item(PopupItem::AddNode), &window, this, &NodeAdd::PopupMenuAddNodeClick);
}

void NodeAdd::PopupMenuAddNodeClick(QObject* sender) {
    // CommandStates decides whether the command is enabled for this sender. A refusal ends the
    // click silently.
    if (!m_commandStates.Allows(PopupItem::AddNode, sender))
        return;
    TreeNode* current = m_workspace.FCurrentNode;
    if (!current)
        return;
    // Made before the switch even for cases that never use it, such as subjects, categories and
    // file reviews.
    const QString id = newRecordId();
    // The current node's kind chooses the child record it takes. For example, a department node
    // gets a contact and a third-level category gets a material row. Unlisted kinds add nothing.
    switch (current->imageIndex()) {
    case nkProjectRoot:
    case nkPlan:
        AddPlan(current, id);
        break;
    case nkMyProject:
        AddWork(current, id);
        break;
    case nkBirthdayCalendar:
        AddDepartment(current, id);
        break;
    case nkDepartment:
        AddContact(current, id);
        break;
    case nkMoneyRoot:
        SelectOrAddNew(current, kNewSubject, nkMoneySubject);
        break;
    case nkMoneySubject:
        AddMoney(current, id);
        break;
    case nkBankRoot:
        AddBankAccount(current, id);
        break;
    case nkBankAccount:
        AddAccountMoney(current, id);
        break;
    case nkStock:
        SelectOrAddNew(current, QStringLiteral("1级分类"), nkCategory1);
        break;
    case nkCategory1:
        SelectOrAddNew(current, QStringLiteral("2级分类"), nkCategory2);
        break;
    case nkCategory2:
        SelectOrAddNew(current, QStringLiteral("3级分类"), nkCategory3);
        break;
    case nkCategory3:
        AddMaterial(current, id);
        break;
    case nkFolderRoot:
    case nkFolder:
        AddFolder(current, id);
        break;
    case nkFile:
        AddReview();
        break;
    case nkSupportRoot:
    case nkSupportItem:
        AddSupportItem(current, id);
        break;
    default:
        break;
    }
    // Runs after every case that returns normally, including the default and the early returns
    // inside the routines. A throwing routine skips both calls.
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
    m_records.rsCorvelAfterScroll();
}

void NodeAdd::AddPlan(TreeNode* current, const QString& id) {
    const TLoginState& state = m_workspace.LoginState;
    const QString key = current->dataText();
    Query& parent = m_workspace.rsTemp;
    // rsTemp is shared, so it is closed before its SQL changes and any earlier result it held is
    // dropped.
    parent.close();
    parent.setSql(kSelectParentPlan.arg(sqlText(key)));
    parent.open();
    // A sub-plan takes its parent's dates and person; a top-level plan today
    // and the user.
    QVariant begin = QDate::currentDate();
    QVariant end = begin;
    QString person = state.CurrentUser;
    // An empty result means no plan row has the current key, as at the project root. There the new
    // plan runs from today to today for the current user.
    if (!parent.isEmpty()) {
        begin = parent.field(QStringLiteral("DateBegin")).asDateTime();
        end = parent.field(QStringLiteral("DateEnd")).asDateTime();
        person = parent.field(QStringLiteral("Person")).asString();
    }
    m_treeLoading.LoadChildrenBeforeAdding(current);
    // ParentID is the current node's key, so the plan lands under it, with status F and zero
    // person-days.
    postNewRow(m_workspace.rsCorvel, {{"ID", id},
                                      {"ParentID", key},
                                      {"Status", QStringLiteral("F")},
                                      {"DateBegin", begin},
                                      {"DateEnd", end},
                                      {"Project", kNewPlan},
                                      {"Person", person},
                                      {"PersonDays", 0}});
    // Reached only when the post succeeded, because a refused row throws before this line.
    select(appendNode(current, kNewPlan, nkPlan, id));
}

void NodeAdd::AddWork(TreeNode* current, const QString& id) {
    // Writes a work row against the current node's key, noted with its caption. No node is
    // appended, so the entry appears only in the grid.
    postNewRow(m_workspace.rsCorvel, {{"ID", id},
                                      {"ProjectId", current->dataText()},
                                      {"AtDate", QDate::currentDate()},
                                      {"Person", m_workspace.LoginState.CurrentUser},
                                      {"Note", current->text()}});
}

void NodeAdd::AddDepartment(TreeNode* current, const QString& id) {
    // A department not yet renamed is taken up again rather than doubled.
    if (TreeNode* pending = pendingChild(current, kNewDepartment)) {
        select(pending);
        return;
    }
    // Written by a direct command rather than the grid query. The caption stored and shown is
    // kNewDepartment, which is what pendingChild matches on the next add.
    m_workspace.ADOCommand.execute(kInsertDepartment.arg(sqlText(id), sqlText(kNewDepartment)));
    select(appendNode(current, kNewDepartment, nkDepartment, id));
}

void NodeAdd::AddContact(TreeNode* current, const QString& id) {
    Query& rows = m_workspace.rsCorvel;
    const QDate today = QDate::currentDate();
    const QString none;
    // A contact outside every department would be shown nowhere: the
    // contact and its membership are written together or not at all.
    try {
        // Opened on the shared connection before either write, so the contact post and the
        // membership insert share one transaction.
        platform::db::Transaction transaction(m_workspace.ADOConnection);
        postNewRow(rows, {{"ID", id},
                          {"Name", QStringLiteral("新添员工")},
                          {"Birthday", today},
                          {"EmployeeDate", today},
                          {"College", none},
                          {"Mobile", none},
                          {"Telephone", none},
                          {"Email", none},
                          {"Post", none},
                          {"EmployeeID", none},
                          {"Class", QStringLiteral("F")}});
        // The new id is used as both membership id and friend id, and the department is the
        // current node's key.
        m_workspace.ADOCommand.execute(
            kInsertMembership.arg(sqlText(id), sqlText(id), sqlText(current->dataText())));
        transaction.commit();
    } catch (...) {
        // The grid is reloaded after any failure so it shows the file, not the posted contact row.
        rows.requery();
        throw;
    }
}

void NodeAdd::AddMoney(TreeNode* current, const QString& id) {
    Query& rows = m_workspace.rsCorvel;
    // The new row repeats the current row's date, categories and account.
    QVariant date = QDate::currentDate();
    QString categoryOut;
    QString categoryIn = kDeposit;
    QString account = kCashAccount;
    // Both checks ensure defaults are read only from a real current row. On an empty grid, the row
    // gets today, no outgoing category, kDeposit incoming and kCashAccount.
    if (!rows.isEmpty() && !rows.eof()) {
        date = rows.field(QStringLiteral("AtDate")).asDateTime();
        categoryOut = rows.field(QStringLiteral("CategoryOut")).asString();
        categoryIn = rows.field(QStringLiteral("CategoryIn")).asString();
        account = rows.field(QStringLiteral("AccountId")).asString();
    }
    // ProjectId takes the subject node's caption, not its key. Subject merges and deletes in this
    // document also work by caption.
    postNewRow(rows, {{"ID", id},
                      {"ProjectId", current->text()},
                      {"Amount", 0.0},
                      {"AtDate", date},
                      {"CategoryOut", categoryOut},
                      {"CategoryIn", categoryIn},
                      {"AccountId", account}});
}

void NodeAdd::AddAccountMoney(TreeNode* current, const QString& id) {
    // The account's key goes into AccountId, the subject is fixed to kDailyMoney, and the amount
    // starts at zero.
    postNewRow(m_workspace.rsCorvel, {{"ID", id},
                                      {"ProjectId", kDailyMoney},
                                      {"AccountId", current->dataText()},
                                      {"AtDate", QDate::currentDate()},
                                      {"Amount", 0.0},
                                      {"CategoryOut", QString()},
                                      {"CategoryIn", kDeposit}});
}

void NodeAdd::AddBankAccount(TreeNode* current, const QString& id) {
    const QDate today = QDate::currentDate();
    // Children are loaded before the row is posted. The node appended afterwards is not selected,
    // unlike with plans and folders.
    m_treeLoading.LoadChildrenBeforeAdding(current);
    postNewRow(m_workspace.rsCorvel, {{"ID", id},
                                      {"Type", QStringLiteral("活期")},
                                      {"Name", QStringLiteral("姓名")},
                                      {"Account", kNewAccount},
                                      {"DateInput", today},
                                      {"DateExpire", today},
                                      {"InterestRate", 0.0},
                                      {"InterestTaxRate", 0.0},
                                      {"BankName", QStringLiteral("银行")}});
    appendNode(current, kNewAccount, nkBankAccount, id);
}

void NodeAdd::AddMaterial(TreeNode* current, const QString& id) {
    // Category captions are read upward from the third-level node: C3 is its own caption, C2 its
    // parent's and C1 its grandparent's. A missing ancestor gives an empty caption.
    TreeNode* parent = current->parentNode();
    const QDate today = QDate::currentDate();
    const QString none;
    // JS and SL start at 1, the money fields at 0, and both dates at today.
    postNewRow(m_workspace.rsCorvel, {{"ID", id},
                                      {"C1", textOf(parent ? parent->parentNode() : nullptr)},
                                      {"C2", textOf(parent)},
                                      {"C3", current->text()},
                                      {"MC", QStringLiteral("物料名称")},
                                      {"PH", QStringLiteral("规格牌号")},
                                      {"TH", none},
                                      {"WL", none},
                                      {"DW", none},
                                      {"LX", none},
                                      {"DH", none},
                                      {"JS", 1},
                                      {"SL", 1},
                                      {"JG", 0.0},
                                      {"YF", 0.0},
                                      {"ZJ", 0.0},
                                      {"RQCG", today},
                                      {"RQRK", today}});
}

void NodeAdd::AddFolder(TreeNode* current, const QString& id) {
    m_treeLoading.LoadChildrenBeforeAdding(current);
    // The fields are the new id, the current node's key as parent, the default caption and the
    // current user.
    m_workspace.ADOCommand.execute(kInsertFolder.arg(sqlText(id), sqlText(current->dataText()),
                                                     sqlText(kNewFolder),
                                                     sqlText(m_workspace.LoginState.CurrentUser)));
    select(appendNode(current, kNewFolder, nkFolder, id));
}

void NodeAdd::AddReview() {
    Query& rows = m_workspace.rsCorvel;
    const QString user = m_workspace.LoginState.CurrentUser;
    const QString reader = QStringLiteral("reader");
    // The user's own review, when there is one, is only brought forward.
    if (rows.isEmpty() || locateAccountRow(rows, reader, user))
        return;
    // Read from the file grid's current row before the review query is opened for that file and
    // user.
    const QString fileId = rows.field(QStringLiteral("id")).asString();
    const QDateTime now = QDateTime::currentDateTime();
    Query& reviews = m_workspace.rsReader;
    OpenFileReview(reviews, fileId, user);
    // The review id comes from NewReviewId, not the command's id. The remark starts as the user's
    // name and the score at zero.
    postNewRow(reviews, {{"id", NewReviewId(m_workspace.ADOConnection, user)},
                         {"bb", fileId},
                         {"reader", user},
                         {"score", 0.0},
                         {"remark", user},
                         {"atdate", now}});
    // The file grid is requeried after the post and located again by reader and user.
    rows.requery();
    locateAccountRow(rows, reader, user);
}

void NodeAdd::AddSupportItem(TreeNode* current, const QString& id) {
    // The node is appended under the tree's selected node, while ParentID comes from the current
    // node's key. A tree with no selection adds nothing.
    TreeNode* parent = m_navigator.TreeCorvel->selectedNode();
    if (!parent)
        return;
    m_treeLoading.LoadChildrenBeforeAdding(parent);
    Query& rows = m_workspace.rsCorvel;
    postNewRow(rows, {{"ID", id},
                      {"ParentID", current->dataText()},
                      {"mc", kNewSupportItem},
                      {"ph", QStringLiteral("保障设备型号")},
                      {"taitao", QStringLiteral("套")},
                      {"quantity", 1.0},
                      {"price_rmb", 0.0},
                      {"amount_rmb", 0.0},
                      {"price_dollar", 0.0},
                      {"amount_dollar", 0.0},
                      {"exchange", 0.0},
                      {"responsible", m_workspace.LoginState.CurrentUser}});
    appendNode(parent, kNewSupportItem, nkSupportItem, id);
    // Refreshed only once the node is in the tree.
    rows.refresh();
}

void NodeAdd::SelectOrAddNew(TreeNode* parent, const QString& text, int kind) {
    if (TreeNode* pending = pendingChild(parent, text)) {
        select(pending);
        return;
    }
    // No row is written here. kUnsavedKey marks the node as one that no row backs yet.
    select(appendNode(parent, text, kind, kUnsavedKey));
}

NodeAdd::TreeNode* NodeAdd::pendingChild(TreeNode* parent, const QString& text) {
    m_treeLoading.LoadChildrenBeforeAdding(parent);
    // Checks only the direct children by exact caption, and the first match wins. A node renamed
    // back to the default caption matches too.
    for (TreeNode* child = parent->firstChild(); child; child = child->nextSibling())
        if (child->text() == text)
            return child;
    return nullptr;
}

NodeAdd::TreeNode* NodeAdd::appendNode(TreeNode* parent, const QString& text, int kind,
                                       const QString& key) {
    // Appended through TreeLoading::addNode on the parent's own tree, with the given kind and key.
    return TreeLoading::addNode(*parent->tree(), parent, text, kind, key);
}

void NodeAdd::select(TreeNode* node) {
    platform::widgets::DCTree* tree = node->tree();
    // Made visible first, then selected.
    tree->makeVisible(node);
    tree->setSelectedNode(node);
}

} // namespace core
