#include "core/record_view.h"

#include "core/node_kind.h"
#include "platform/db/sql_text.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

const QColor kGrey(235, 235, 235);
const QColor kCream(255, 255, 230);
const QColor kSage(224, 230, 222);
const QColor kBlue(231, 237, 245);

// Sunday = 1 .. Saturday = 7, as the design counts weekdays.
int weekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

QString participantPlans(const QString& user) {
    return QStringLiteral(" and Id in (Select projectid From my_project Where friendid in (Select "
                          "id From my_friend Where name=") +
           sqlText(user) + QStringLiteral("))");
}

QString planRange(const ViewContext& c, const QDate& first, const QDate& last) {
    QString sql = QStringLiteral("Select * From qs_Plan Where DateEnd>=") + sqlDate(first) +
                  QStringLiteral(" and DateBegin<=") + sqlDate(last);
    if (c.role != QLatin1String("A"))
        sql += participantPlans(c.user);
    return sql + QStringLiteral(" Order By Project");
}

QString workJoin() {
    return QStringLiteral("Select a.*,b.project From my_work As a Left Join my_plan As b On "
                          "a.projectid=b.id Where ");
}

QString workEnding(const ViewContext& c) {
    if (c.role == QLatin1String("A"))
        return QStringLiteral(" and a.person<>'' Order By b.project,a.atdate DESC");
    return QStringLiteral(" and a.person=") + sqlText(c.user) +
           QStringLiteral(" Order By b.project,a.atdate DESC");
}

QString reviewedFiles(const ViewContext& c) {
    return QStringLiteral("Select a.*,b.reader,b.score,b.remark,b.atdate From qs_docxscore As a "
                          "Left Join (Select id,bb,reader,score,remark,atdate From my_reader "
                          "Where reader=") +
           sqlText(c.user) + QStringLiteral(") As b On a.id=b.bb Where ");
}

QString year(const QDate& d) { return sqlNumber(qlonglong(d.year())); }
QString month(const QDate& d) { return sqlNumber(qlonglong(d.month())); }

RecordView grid(const QString& sql, const QString& gridName) {
    RecordView v;
    v.sql = sql;
    v.surface = RecordView::Surface::Grid;
    v.grid = gridName;
    return v;
}

RecordView calendar(const QString& sql, const QColor& colour) {
    RecordView v;
    v.sql = sql;
    v.surface = RecordView::Surface::Calendar;
    v.calendarColour = colour;
    return v;
}

void moneyFormat(RecordView& v) { v.formats.append({QStringLiteral("Amount"), QStringLiteral("0.00")}); }

void libraryFormats(RecordView& v) {
    for (const char* f : {"JG", "YF", "ZJ"})
        v.formats.append({QString::fromLatin1(f), QStringLiteral("0.00")});
    for (const char* f : {"RQCG", "RQRK"})
        v.formats.append({QString::fromLatin1(f), QStringLiteral("yyyy-mm-dd")});
}

void applicationSettings(RecordView& v, bool issued) {
    v.columns.append({QStringLiteral("SLSQ"), -1,
                      issued ? QStringLiteral("出库数量") : QStringLiteral("申领数量")});
    v.columns.append({QStringLiteral("SY"), issued ? 0 : 1, {}});
    v.formats.append({QStringLiteral("SY"), QStringLiteral("0")});
    for (const char* f : {"RQSQ", "RQSH", "RQCK"})
        v.formats.append({QString::fromLatin1(f), QStringLiteral("yyyy-mm-dd")});
}

void reviewerColumns(RecordView& v, bool showTotals) {
    v.columns.append({QStringLiteral("sumreader"), showTotals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("sumscore"), showTotals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("reader"), 0, {}});
    v.columns.append({QStringLiteral("score"), 1, QStringLiteral("我的评分")});
    v.columns.append({QStringLiteral("remark"), -1, QStringLiteral("我的评语")});
}

bool adminOr(const ViewContext& c, const char* letter) {
    return c.user == QLatin1String("tesmora") || c.role == QLatin1String(letter);
}

RecordView categoryView(const ViewContext& c, const QString& where) {
    RecordView v = grid(QStringLiteral("Select * From qs_Library Where SY>0 and ") + where +
                            QStringLiteral(" Order By C1,C2,C3,MC"),
                        QStringLiteral("DBGridLibrary"));
    libraryFormats(v);
    v.readOnly = !adminOr(c, "D");
    v.multiSelect = adminOr(c, "D");
    return v;
}

RecordView fileView(const ViewContext& c) {
    const bool seesAll = c.role == QLatin1String("A") || c.isUploader || c.ownsParentFolder;
    RecordView v;
    if (seesAll) {
        v = grid(QStringLiteral("Select a.*,b.reader,b.score,b.remark,b.atdate From qs_docxscore "
                                "As a Left Join (Select id,bb,reader,score,remark,atdate From "
                                "my_reader) As b On a.id=b.bb Where a.id=") +
                     sqlText(c.key) + QStringLiteral(" Order By b.reader"),
                 QStringLiteral("DBGridFile"));
    } else {
        v = grid(reviewedFiles(c) + QStringLiteral("a.id=") + sqlText(c.key), QStringLiteral("DBGridFile"));
    }
    const QString scoreCaption = seesAll ? QStringLiteral("评分") : QStringLiteral("我的评分");
    const QString remarkCaption = seesAll ? QStringLiteral("评语") : QStringLiteral("我的评语");
    const bool totals = c.parentKind == nkFolder && seesAll;
    v.columns.append({QStringLiteral("sumreader"), totals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("sumscore"), totals ? 1 : 0, {}});
    v.columns.append({QStringLiteral("reader"), 0, {}});
    v.columns.append({QStringLiteral("score"), 1, scoreCaption});
    v.columns.append({QStringLiteral("remark"), -1, remarkCaption});
    v.formats.append({QStringLiteral("sdate"), QStringLiteral("yyyy-mm-dd")});
    v.readOnly = !(c.user == QLatin1String("tesmora") || c.isUploader || c.ownsParentFolder);
    v.multiSelect = true;
    return v;
}

} // namespace

QDate weekFirst(const QDate& d) { return d.addDays(1 - weekday(d)); }
QDate weekLast(const QDate& d) { return d.addDays(7 - weekday(d)); }

RecordView recordView(const ViewContext& c) {
    const QDate& D = c.date;
    const QDate F = c.firstCell, L = c.lastCell;
    const bool managerRole = c.role == QLatin1String("A");
    const QString U = sqlText(c.user);
    switch (c.kind) {
    case nkPlanCalendar: {
        QString sql = QStringLiteral("Select * From qs_Plan Where DateBegin<=") + sqlDate(L) +
                      QStringLiteral(" and DateEnd>=") + sqlDate(F);
        if (!managerRole)
            sql += participantPlans(c.user);
        return calendar(sql + QStringLiteral(" Order By Project"), kGrey);
    }
    case nkPlanOverdue: {
        QString sql = QStringLiteral("Select * From qs_Plan Where DateEnd<") + sqlDate(c.today) +
                      QStringLiteral(" and Status='F'");
        if (!managerRole)
            sql += participantPlans(c.user);
        return grid(sql + QStringLiteral(" Order By Project"), QStringLiteral("DBGridPlan"));
    }
    case nkPlanToday:
        return grid(planRange(c, D, D), QStringLiteral("DBGridPlan"));
    case nkPlanWeek:
        return grid(planRange(c, weekFirst(D), weekLast(D)), QStringLiteral("DBGridPlan"));
    case nkPlanMonth:
        return grid(planRange(c, QDate(D.year(), D.month(), 1),
                              QDate(D.year(), D.month(), D.daysInMonth())),
                    QStringLiteral("DBGridPlan"));
    case nkPlanYear:
        return grid(planRange(c, QDate(D.year(), 1, 1), QDate(D.year(), 12, 31)),
                    QStringLiteral("DBGridPlan"));
    case nkProjectRoot:
    case nkPlan: {
        RecordView v = grid(
            managerRole ? QStringLiteral("Select * From qs_Plan Where parentid=") + sqlText(c.key) +
                              QStringLiteral(" Order By Project")
                        : QStringLiteral("Select * From qs_Plan Where id in (Select projectid From "
                                         "my_project Where friendid in (Select id From my_friend "
                                         "Where name=") +
                              U + QStringLiteral(")) and status='F' Order By project"),
            QStringLiteral("DBGridPlan"));
        v.readOnly = c.kind == nkProjectRoot;
        v.multiSelect = c.kind == nkPlan;
        return v;
    }
    case nkWorkCalendar: {
        QString sql = QStringLiteral("Select * From my_Work Where AtDate<=") + sqlDate(L) +
                      QStringLiteral(" and AtDate>=") + sqlDate(F);
        if (!managerRole)
            sql += QStringLiteral(" and Person=") + U;
        return calendar(sql + QStringLiteral(" Order By AtDate"), kGrey);
    }
    case nkWorkToday:
    case nkWorkWeek:
    case nkWorkMonth:
    case nkWorkYear: {
        QString where;
        if (c.kind == nkWorkToday)
            where = QStringLiteral("a.atdate=") + sqlDate(D);
        else if (c.kind == nkWorkWeek)
            where = QStringLiteral("a.atdate>=") + sqlDate(weekFirst(D)) +
                    QStringLiteral(" and a.atdate<=") + sqlDate(weekLast(D));
        else if (c.kind == nkWorkMonth)
            where = QStringLiteral("Year(a.atdate)=") + year(D) + QStringLiteral(" and Month(a.atdate)=") + month(D);
        else
            where = QStringLiteral("Year(a.atdate)=") + year(D);
        RecordView v = grid(workJoin() + where + workEnding(c), QStringLiteral("DBGridWork"));
        v.columns.append({QStringLiteral("project"), 1, {}});
        return v;
    }
    case nkMyProject: {
        RecordView v = grid(QStringLiteral("Select * From my_work Where projectid=") + sqlText(c.key) +
                                QStringLiteral(" And person<>'' Order By atdate DESC"),
                            QStringLiteral("DBGridWork"));
        v.columns.append({QStringLiteral("project"), 0, {}});
        v.readOnly = !(managerRole && c.parentKind != nkPlanCalendar);
        return v;
    }
    case nkBirthdayCalendar:
        return calendar(QStringLiteral("Select * From my_Friend Where Name<>'tesmora' And "
                                       "Month(Birthday)<=") +
                            month(L) + QStringLiteral(" And Month(Birthday)>=") + month(F) +
                            QStringLiteral(" Order By Month(Birthday),Day(Birthday)"),
                        kCream);
    case nkAnniversary:
        return grid(QStringLiteral("Select * From my_Friend Where Name<>'tesmora' and "
                                   "Month(employeedate)=") +
                        month(D) + QStringLiteral(" and Day(employeedate)=") +
                        sqlNumber(qlonglong(D.day())) + QStringLiteral(" Order By name"),
                    QStringLiteral("DBGridFriend"));
    case nkDepartment: {
        RecordView v = grid(QStringLiteral("Select * From my_Friend Where Name<>'tesmora' and id in "
                                           "(Select friendid From my_department_menber Where "
                                           "departmentid=") +
                                sqlText(c.key) + QStringLiteral(") Order By Name"),
                            QStringLiteral("DBGridFriend"));
        v.readOnly = !adminOr(c, "B");
        return v;
    }
    case nkFinanceCalendar: {
        RecordView v = calendar(QStringLiteral("Select AtDate,Sum(Amount) As Amount From my_Money "
                                               "Where AtDate>=") +
                                    sqlDate(F) + QStringLiteral(" and AtDate<=") + sqlDate(L) +
                                    QStringLiteral(" And CategoryOut<>'取款' And CategoryIn<>'存款' "
                                                   "Group By AtDate Order By AtDate"),
                                kSage);
        moneyFormat(v);
        return v;
    }
    case nkMoneyRoot:
        return RecordView{};
    case nkMoneyToday:
    case nkMoneyWeek:
    case nkMoneyMonth:
    case nkMoneyYear:
    case nkMoneySubject:
    case nkBankAccount: {
        QString sql = QStringLiteral("Select * From my_Money Where ");
        if (c.kind == nkMoneyToday)
            sql += QStringLiteral("AtDate=") + sqlDate(D);
        else if (c.kind == nkMoneyWeek)
            sql += QStringLiteral("AtDate>=") + sqlDate(weekFirst(D)) + QStringLiteral(" and AtDate <=") +
                   sqlDate(weekLast(D));
        else if (c.kind == nkMoneyMonth)
            sql += QStringLiteral("Year(AtDate)=") + year(D) + QStringLiteral(" and Month(AtDate)=") + month(D);
        else if (c.kind == nkMoneyYear)
            sql += QStringLiteral("Year(AtDate)=") + year(D);
        else if (c.kind == nkMoneySubject)
            sql += QStringLiteral("ProjectId=") + sqlText(c.text) + QStringLiteral(" And AtDate<=") + sqlDate(D);
        else
            sql += QStringLiteral("AccountId=") + sqlText(c.key) + QStringLiteral(" And AtDate<=") + sqlDate(D);
        RecordView v = grid(sql + QStringLiteral(" Order By AtDate DESC"), QStringLiteral("DBGridMoney"));
        moneyFormat(v);
        v.readOnly = c.kind != nkMoneySubject && c.kind != nkBankAccount;
        return v;
    }
    case nkBankRoot: {
        RecordView v = grid(QStringLiteral("Select * From qs_bank"), QStringLiteral("DBGridBank"));
        v.dateParameter = true;
        for (const char* f : {"Amount", "InterestRate", "InterestTaxRate", "TotalRate"})
            v.formats.append({QString::fromLatin1(f), QStringLiteral("0.00")});
        return v;
    }
    case nkPurchaseCalendar:
        return calendar(QStringLiteral("Select * From qs_Library Where RQCG<=") + sqlDate(L) +
                            QStringLiteral(" and RQCG>=") + sqlDate(F) + QStringLiteral(" Order By RQCG"),
                        kBlue);
    case nkStock: {
        RecordView v = grid(QStringLiteral("Select * From qs_Library Where SY>0 Order By C1,C2,C3,MC"),
                            QStringLiteral("DBGridLibrary"));
        libraryFormats(v);
        return v;
    }
    case nkIssuedThisMonth: {
        RecordView v = grid(QStringLiteral("Select * From qs_Application Where CK is not null And "
                                           "Year(rqck)=") +
                                year(D) + QStringLiteral(" and Month(rqck)=") + month(D) +
                                QStringLiteral(" Order By rqck"),
                            QStringLiteral("DBGridApplication"));
        applicationSettings(v, true);
        return v;
    }
    case nkIssueApproval:
    case nkIssueDelivery: {
        RecordView v = grid(c.kind == nkIssueApproval
                                ? QStringLiteral("Select * From qs_Application Where SQ is not null "
                                                 "And SH is null Order By RQSQ")
                                : QStringLiteral("Select * From qs_Application Where SH is not null "
                                                 "And CK is null Order By RQSH"),
                            QStringLiteral("DBGridApplication"));
        applicationSettings(v, false);
        return v;
    }
    case nkCategory1:
        return categoryView(c, QStringLiteral("C1=") + sqlText(c.text));
    case nkCategory2:
        return categoryView(c, QStringLiteral("C1=") + sqlText(c.parentText) +
                                   QStringLiteral(" And C2=") + sqlText(c.text));
    case nkCategory3:
        return categoryView(c, QStringLiteral("C1=") + sqlText(c.grandText) + QStringLiteral(" And C2=") +
                                   sqlText(c.parentText) + QStringLiteral(" And C3=") + sqlText(c.text));
    case nkUploadCalendar:
        return calendar(reviewedFiles(c) + QStringLiteral("a.sdate<=") + sqlDate(L) +
                            QStringLiteral(" And a.sdate>=") + sqlDate(F) +
                            QStringLiteral(" And a.filet='TreeCorvel' Order By a.sdate"),
                        kCream);
    case nkUploadToday:
    case nkUploadWeek:
    case nkUploadMonth:
    case nkUploadYear: {
        QString where;
        if (c.kind == nkUploadToday)
            where = QStringLiteral("a.sdate=") + sqlDate(D) + QStringLiteral(" And a.filet='TreeCorvel'");
        else if (c.kind == nkUploadWeek)
            where = QStringLiteral("a.sdate>=") + sqlDate(weekFirst(D)) + QStringLiteral(" and a.sdate<=") +
                    sqlDate(weekLast(D)) + QStringLiteral(" And a.filet='TreeCorvel'");
        else if (c.kind == nkUploadMonth)
            where = QStringLiteral("Year(a.sdate)=") + year(D) + QStringLiteral(" and Month(a.sdate)=") +
                    month(D) + QStringLiteral(" And a.filet='TreeCorvel'");
        else
            where = QStringLiteral("Year(a.sdate)=") + year(D) + QStringLiteral(" and a.filet='TreeCorvel'");
        RecordView v = grid(reviewedFiles(c) + where + QStringLiteral(" Order By a.filen"),
                            QStringLiteral("DBGridFile"));
        reviewerColumns(v, managerRole);
        return v;
    }
    case nkFolderRoot:
    case nkFolder: {
        RecordView v = grid(reviewedFiles(c) + QStringLiteral("a.bb=") + sqlText(c.key) +
                                QStringLiteral(" Order By a.filen"),
                            QStringLiteral("DBGridFile"));
        reviewerColumns(v, managerRole || c.ownsFolder);
        v.readOnly = c.kind == nkFolderRoot || !c.ownsFolder;
        v.multiSelect = c.kind == nkFolder;
        return v;
    }
    case nkFile:
        return fileView(c);
    case nkSupportRoot:
    case nkSupportItem: {
        RecordView v = grid(QStringLiteral("Select * From my_Support Where parentid=") + sqlText(c.key) +
                                QStringLiteral(" Order by bh"),
                            QStringLiteral("DBGridSupport"));
        for (const char* f : {"price_rmb", "amount_rmb", "price_dollar", "amount_dollar", "exchange", "quantity"})
            v.formats.append({QString::fromLatin1(f), QStringLiteral("0.0000")});
        v.readOnly = c.kind == nkSupportRoot;
        v.multiSelect = c.kind == nkSupportItem;
        return v;
    }
    default:
        return RecordView{};
    }
}

} // namespace core
