/*
 * Builds the SQL statements of each cascading delete from fixed templates and runs each routine's
 * list through run in one transaction. Descendant sets are never read into the program: subtree
 * and below produce a recursive select, and over pastes that select into every statement of a
 * list, so each statement finds the ids again when it runs. The order inside every list therefore
 * matters: rows found through another table go before that table's rows, and the walked table goes
 * last, since deleting it first would leave the later selects nothing to find.
 */
#include "core/cascades.h"

#include "core/account_name.h"
#include "core/cash_account.h"
#include "core/category_path.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;

namespace {

// A table whose rows hang below each other by a parent key.
struct Hierarchy {
    // The table walked and the column holding a row's parent id, which the recursive select joins
    // to the ids found so far.
    QString table;
    QString parentColumn;
};
// The walked table of each tree is the one removed by the last statement of its delete list below.
const Hierarchy kPlans{QStringLiteral("my_plan"), QStringLiteral("parentid")};
const Hierarchy kFolders{QStringLiteral("my_doct"), QStringLiteral("bb")};
const Hierarchy kSupportItems{QStringLiteral("my_support"), QStringLiteral("parentid")};
const Hierarchy kArticles{QStringLiteral("my_article"), QStringLiteral("parentid")};

// Union, not union all: a key met again adds no row, so the walk ends.
const QString kSubtree =
    QStringLiteral("With Recursive sub(id) As (Select %1 Union Select t.id From %2 As t Join sub "
                   "On t.%3=sub.id) Select id From sub");
// Appended after the select of kSubtree, so it filters the walked ids: the root drops out while
// everything reached from it stays.
const QString kOtherThan = QStringLiteral(" Where id<>%1");

// Statements over a set of ids, given as a select of them. The stored
// files of plans, folders and documents go with their reviews.
const QStringList kDeleteStoredFiles = {
    QStringLiteral("Delete From my_reader Where bb In (Select id From my_docx Where bb In (%1))"),
    QStringLiteral("Delete From my_docx Where bb In (%1)"),
};
// my_plan goes last because every statement before it reruns the walk over my_plan. Reviews go
// before stored files for the same reason, as they are found through my_docx.
const QStringList kDeletePlans =
    kDeleteStoredFiles +
    QStringList{QStringLiteral("Delete From my_work Where projectid In (%1)"),
                QStringLiteral("Delete From my_project Where projectid In (%1)"),
                QStringLiteral("Delete From my_plan Where id In (%1)")};
const QStringList kDeleteFolders =
    kDeleteStoredFiles + QStringList{QStringLiteral("Delete From my_doct Where id In (%1)")};
const QStringList kDeleteArticles =
    kDeleteStoredFiles + QStringList{QStringLiteral("Delete From my_article Where id In (%1)")};
// Support items are the one list with a single statement: nothing else goes with them.
const QStringList kDeleteSupportItems = {
    QStringLiteral("Delete From my_support Where id In (%1)"),
};

// Whether the document is there and it and every document below it are the
// user's, by the owner rule of every check.
const QString kWrittenWholeBy = QStringLiteral(
    "Select Exists (Select id From my_article Where id=%1) And Not Exists (Select id From "
    "my_article Where id In (%2) And (username Is Null Or Not (username%3)))");

const QString kDeleteDepartmentParticipants =
    QStringLiteral("Delete From my_project Where departmentid=%1");
// Before the memberships go: whoever belongs to another department too stays.
const QString kDeleteDepartmentOnlyContacts = QStringLiteral(
    "Delete From my_friend Where id In (Select friendid From my_department_menber Where "
    "departmentid=%1) And Not Exists (Select id From my_department_menber As m Where "
    "m.friendid=my_friend.id And (m.departmentid<>%1 Or m.departmentid Is Null)) And %2");
// Must run after kDeleteDepartmentOnlyContacts, which finds its contacts through these
// memberships.
const QString kDeleteDepartmentMembers =
    QStringLiteral("Delete From my_department_menber Where departmentid=%1");
const QString kDeleteDepartment = QStringLiteral("Delete From my_department Where id=%1");

const QString kDeleteMemberParticipations =
    QStringLiteral("Delete From my_project Where friendid=%1 And departmentid=%2");
const QString kDeleteMembership =
    QStringLiteral("Delete From my_department_menber Where friendid=%1 And departmentid=%2");
// After the membership went: a person still in some department stays.
const QString kDeleteContactWithoutMembership =
    QStringLiteral("Delete From my_friend Where id=%1 And Not Exists (Select id From "
                   "my_department_menber Where friendid=%1) And %2");
// Every account but the administrator's and the logged-in user's, which no cascade deletes.
const QString kDeletableAccount = QStringLiteral("(name Is Null Or Not (name%1 Or name%2))");

const QString kDeleteSubjectMoney = QStringLiteral("Delete From my_Money Where ProjectId=%1");

const QString kDeleteBank = QStringLiteral("Delete From my_Bank Where Id=%1");
// A note without text is taken as empty, or the mark would be lost to null.
const QString kMoveMoneyToCash = QStringLiteral(
    "Update my_Money Set AccountId=%2,[Note]=ifnull([Note],'')||%3 Where AccountId=%1");

// %1 is a condition from categoryColumns; requests go first because they are found through the
// materials the next statement deletes.
const QString kDeleteCategoryRequests =
    QStringLiteral("Delete From my_Application Where bb In (Select Id From my_Library Where %1)");
const QString kDeleteCategoryMaterials = QStringLiteral("Delete From my_Library Where %1");
const QString kDeleteMaterialRequests = QStringLiteral("Delete From my_Application Where bb=%1");
const QString kDeleteMaterial = QStringLiteral("Delete From my_Library Where id=%1");

const QString kDeleteFileReviews = QStringLiteral("Delete From my_reader Where bb=%1");
const QString kDeleteFile = QStringLiteral("Delete From my_docx Where id=%1");

// Runs after the sub-items are gone, so Not Exists sees the tree as the delete left it: a parent
// whose only sub-item was deleted is zeroed, one with another sub-item left is unchanged.
const QString kEmptySet = QStringLiteral(
    "Update my_support Set quantity=0,amount_rmb=0,amount_dollar=0 Where id=%1 And Not Exists "
    "(Select id From my_support Where parentid=%1)");

// Days are matched by InputDate and notes by ParentID, both against the half-open range from %2 up
// to but not including %3.
const QString kDeleteDiaryDays =
    QStringLiteral("Delete From %1 Where InputDate>=%2 And InputDate<%3");
const QString kDeleteDiaryDayNotes =
    QStringLiteral("Delete From %1 Where ParentID>=%2 And ParentID<%3");
const QString kDeleteDiaryNote = QStringLiteral("Delete From %1 Where id=%2");
const QString kDeleteDiarySummary = QStringLiteral("Delete From %1 Where ID=%2");

// The ids of `root` and of every row below it.
QString subtree(const Hierarchy& h, const QString& root) {
    return kSubtree.arg(sqlText(root), h.table, h.parentColumn);
}

// The ids of every row below `root`, without it even where a cycle leads
// back to it.
QString below(const Hierarchy& h, const QString& root) {
    return subtree(h, root) + kOtherThan.arg(sqlText(root));
}

// Fills %1 of each template with the same id select; an empty template list gives an empty list.
QStringList over(const QStringList& statements, const QString& ids) {
    QStringList out;
    for (const QString& statement : statements)
        out << statement.arg(ids);
    return out;
}

} // namespace

Cascades::Cascades(Workspace& workspace) : m_workspace(workspace) {
}

// Statements run in the given order and the commit comes only after the last one, which every
// ordering in the templates relies on.
void Cascades::run(const QStringList& statements) {
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    for (const QString& statement : statements)
        m_workspace.ADOCommand.execute(statement);
    transaction.commit();
}

// below leaves planId out, so the plan and its own work rows and participants stay while
// everything under it goes.
void Cascades::DeleteSubPlans(const QString& planId) {
    run(over(kDeletePlans, below(kPlans, planId)));
}

void Cascades::DeleteSubFolders(const QString& folderId) {
    run(over(kDeleteFolders, below(kFolders, folderId)));
}

void Cascades::DeleteSubSupportItems(const QString& itemId) {
    run(over(kDeleteSupportItems, below(kSupportItems, itemId)));
}

void Cascades::DeleteSubArticles(const QString& articleId) {
    run(over(kDeleteArticles, below(kArticles, articleId)));
}

// The same list as DeleteSubPlans, but over subtree, so the plan itself goes too.
void Cascades::DeletePlan(const QString& planId) {
    run(over(kDeletePlans, subtree(kPlans, planId)));
}

// The administrator and the current user are read at call time, the user from LoginState.
QString Cascades::deletableAccount() const {
    return kDeletableAccount.arg(sqlIsAccount(kAdministratorName),
                                 sqlIsAccount(m_workspace.LoginState.CurrentUser));
}

// Contacts go while the memberships that find them still exist; the department row goes last.
void Cascades::DeleteDepartment(const QString& departmentId) {
    const QString id = sqlText(departmentId);
    run({kDeleteDepartmentParticipants.arg(id),
         kDeleteDepartmentOnlyContacts.arg(id, deletableAccount()),
         kDeleteDepartmentMembers.arg(id), kDeleteDepartment.arg(id)});
}

// The membership goes before the contact check, so Not Exists sees whether another one remains:
// with one other department the person stays.
void Cascades::DeleteMember(const QString& friendId, const QString& departmentId) {
    const QString person = sqlText(friendId);
    const QString department = sqlText(departmentId);
    run({kDeleteMemberParticipations.arg(person, department),
         kDeleteMembership.arg(person, department),
         kDeleteContactWithoutMembership.arg(person, deletableAccount())});
}

void Cascades::DeleteMoneySubject(const QString& subject) {
    run({kDeleteSubjectMoney.arg(sqlText(subject))});
}

// Example: for account X, a note rent becomes rent@X and a null note becomes @X, and AccountId
// changes from the deleted id to kCashAccount.
void Cascades::DeleteBankAccount(const QString& accountId, const QString& account) {
    const QString id = sqlText(accountId);
    run({kDeleteBank.arg(id),
         kMoveMoneyToCash.arg(id, sqlText(kCashAccount), sqlText(QLatin1Char('@') + account))});
}

// Two names give C1 and C2 tests joined by And, matching every material under that level-2
// category whatever its C3.
void Cascades::DeleteCategory(const QStringList& path) {
    const QString where = categoryColumns(path, QStringLiteral(" And "));
    run({kDeleteCategoryRequests.arg(where), kDeleteCategoryMaterials.arg(where)});
}

void Cascades::DeleteMaterial(const QString& materialId) {
    const QString id = sqlText(materialId);
    run({kDeleteMaterialRequests.arg(id), kDeleteMaterial.arg(id)});
}

void Cascades::DeleteFolder(const QString& folderId) {
    run(over(kDeleteFolders, subtree(kFolders, folderId)));
}

void Cascades::DeleteStoredFile(const QString& fileId) {
    const QString id = sqlText(fileId);
    run({kDeleteFileReviews.arg(id), kDeleteFile.arg(id)});
}

void Cascades::DeleteSupportItem(const QString& itemId, const QString& parentId) {
    QStringList statements = over(kDeleteSupportItems, subtree(kSupportItems, itemId));
    statements << kEmptySet.arg(sqlText(parentId));
    run(statements);
}

// The walk is built once and used by both the check and the delete. The scalar is false when the
// root is missing or any row of the subtree has a null username or another owner; then nothing
// runs.
bool Cascades::DeleteArticle(const QString& articleId) {
    const QString documents = subtree(kArticles, articleId);
    if (!m_workspace.ADOConnection
             .scalar(kWrittenWholeBy.arg(sqlText(articleId), documents,
                                         sqlIsAccount(m_workspace.LoginState.CurrentUser)))
             .toBool())
        return false;
    run(over(kDeleteArticles, documents));
    return true;
}

// until is exclusive: from the 1st of a month to the 1st of the next removes exactly that month.
void Cascades::DeleteDiaryDays(const QDate& from, const QDate& until) {
    const TLoginState& state = m_workspace.LoginState;
    run({kDeleteDiaryDays.arg(sqlName(state.DiaryTable), sqlDate(from), sqlDate(until)),
         kDeleteDiaryDayNotes.arg(sqlName(state.DiaryNoteTable), sqlDate(from), sqlDate(until))});
}

void Cascades::DeleteDiaryNote(const QString& noteId) {
    run({kDeleteDiaryNote.arg(sqlName(m_workspace.LoginState.DiaryNoteTable), sqlText(noteId))});
}

void Cascades::DeleteDiarySummary(const QString& year) {
    run({kDeleteDiarySummary.arg(sqlName(m_workspace.LoginState.DiarySummaryTable),
                                 sqlText(year))});
}

} // namespace core
