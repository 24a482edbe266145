#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace core {

class Workspace;

// What deleting a record takes with it from the other tables. Every routine
// runs in one transaction, which becomes part of the caller's when the
// caller holds one: a failure half way leaves nothing deleted. Descendants
// are found with one recursive query that passes over a key met before, so
// parent keys that lead back into themselves cannot make it run forever.
class Cascades {
public:
    explicit Cascades(Workspace& workspace);

    // Every descendant row of a record, but not the record itself: sub-plans
    // with their work rows, participants, stored files and the files'
    // reviews; sub-folders with their stored files and reviews; sub-items;
    // sub-documents with their stored files and reviews.
    void DeleteSubPlans(const QString& planId);
    void DeleteSubFolders(const QString& folderId);
    void DeleteSubSupportItems(const QString& itemId);
    void DeleteSubArticles(const QString& articleId);

    // A record with everything that hangs on it.
    void DeletePlan(const QString& planId);
    // The department's participants and memberships, and the contacts who
    // belonged to it alone, except the administrator and the logged-in user.
    void DeleteDepartment(const QString& departmentId);
    // A person's membership of a department with their participations for
    // it; the person too when it was their last membership, except the
    // administrator and the logged-in user.
    void DeleteMember(const QString& friendId, const QString& departmentId);
    // Every money row of the subject.
    void DeleteMoneySubject(const QString& subject);
    // The account goes; its money rows move to cash, their note marked with
    // "@" and the account's name.
    void DeleteBankAccount(const QString& accountId, const QString& account);
    // The materials of a category, given as its level-1, level-2 and level-3
    // names from the top (one, two or three of them), and their requests.
    void DeleteCategory(const QStringList& path);
    // One material and its requests.
    void DeleteMaterial(const QString& materialId);
    void DeleteFolder(const QString& folderId);
    // The stored file and its reviews.
    void DeleteStoredFile(const QString& fileId);
    // The item and its sub-items. A parent left without sub-items is a set
    // of nothing: its quantity and amounts become 0.
    void DeleteSupportItem(const QString& itemId, const QString& parentId);
    // The document with its sub-documents and stored files, when the
    // logged-in user wrote it and every document below it; otherwise false,
    // and nothing is deleted: not even the administrator deletes another
    // user's document, and taking one's own would take theirs with it.
    [[nodiscard]] bool DeleteArticle(const QString& articleId);

    // The logged-in user's diary: days and their notes from `from` up to the day
    // before `until`; one note; the summary of a year.
    void DeleteDiaryDays(const QDate& from, const QDate& until);
    void DeleteDiaryNote(const QString& noteId);
    void DeleteDiarySummary(const QString& year);

private:
    void run(const QStringList& statements);
    // A condition on `my_friend` that leaves out the accounts no cascade deletes.
    QString deletableAccount() const;

    Workspace& m_workspace;
};

} // namespace core
