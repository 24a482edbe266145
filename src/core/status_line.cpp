/*
 * Writes a one-line summary of the current tree node into the status bar label, refreshed whenever
 * the Corvel tree is entered or the plan grid takes focus. UpdateStatusLine reads the node's image
 * index as its kind and picks a writer. Calendar roots count their whole table, plan kinds show a
 * path and participants, and finance and material kinds are delegated to RecordHooks. Diary,
 * folder, file and support nodes get their own lines. Every helper query reuses the workspace's
 * rsTemp, closing and reopening it, so rsTemp is left holding the last query.
 */
#include "core/status_line.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_hooks.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/money.h"
#include "platform/widgets/dc_tree.h"

#include <QEvent>
#include <QLabel>
#include <QSet>

#include <functional>

namespace core {

using platform::db::sqlName;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

const QString kSelectPlanStep =
    QStringLiteral("Select id,parentid,project From my_plan Where id=%1");
const QString kSelectParticipants =
    QStringLiteral("Select person From qs_project Where projectid=%1 Order By person");
const QString kSelectFolder = QStringLiteral("Select id,bb,mc,ur,note From my_doct Where id=%1");
const QString kSelectSupportTotals =
    QStringLiteral("Select amount_rmb,amount_dollar From my_support Where id=%1");
const QString kSelectDiaryYear =
    QStringLiteral("Select InputDate From %1 Where Year(InputDate)=%2 Order By InputDate");
const QString kSelectDiaryMonth = QStringLiteral(
    "Select InputDate From %1 Where Year(InputDate)=%2 And Month(InputDate)=%3 Order By InputDate");

// The table each calendar root counts, whole, whatever range it shows.
QString calendarTable(int kind) {
    switch (kind) {
    case nkPlanCalendar:
        return QStringLiteral("my_plan");
    case nkWorkCalendar:
        return QStringLiteral("my_work");
    case nkBirthdayCalendar:
        return QStringLiteral("my_friend");
    case nkFinanceCalendar:
        return QStringLiteral("my_money");
    case nkPurchaseCalendar:
        return QStringLiteral("my_library");
    case nkSupportRoot:
        return QStringLiteral("my_support");
    default:
        return QString();
    }
}

bool isPlanKind(int kind) {
    return isKindOf(kind, {nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
                           nkProjectRoot, nkPlan, nkMyProject});
}

bool isFinanceKind(int kind) {
    return isKindOf(kind, {nkMoneyRoot, nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear,
                           nkMoneySubject, nkBankRoot, nkBankAccount});
}

bool isMaterialKind(int kind) {
    return isKindOf(kind, {nkStock, nkIssuedThisMonth, nkIssueApproval, nkIssueDelivery,
                           nkCategory1, nkCategory2, nkCategory3});
}

// Formats a field's float value through moneyOf and figureText.
QString money(platform::db::Field field) {
    return platform::figureText(platform::moneyOf(field.asFloat()));
}

// Runs `entered` whenever the watched widget takes the keyboard focus.
class FocusInWatcher : public QObject {
public:
    // The watcher is parented to the widget, so it is deleted with it, and it filters that
    // widget's own events.
    FocusInWatcher(QWidget* widget, std::function<void()> entered)
        : QObject(widget), m_entered(std::move(entered)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_entered();
        // The base filter returns false, so the focus event still reaches the widget after the
        // callback.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_entered;
};

} // namespace

StatusLine::StatusLine(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                       const CalendarControls& calendar, const RecordGridControls& grids,
                       const StatusControls& status, RecordHooks& records, EventHandlerGuard& guard)
    : m_workspace(workspace), m_navigator(navigator), m_calendar(calendar), m_grids(grids),
      m_status(status), m_records(records) {
    QObject::connect(
        navigator.TreeCorvel, &platform::widgets::DCTree::treeEntered, &window,
        [this, &window, &guard] { guard.run(&window, [this] { TreeCorvelEnter(); }); });
    // The watcher is not kept, because the grid owns it as its QObject parent.
    new FocusInWatcher(grids.grid(RecordGrid::Plan), [this, &window, &guard] {
        guard.run(&window, [this] { DBGridPlanEnter(); });
    });
}

void StatusLine::TreeCorvelEnter() {
    UpdateStatusLine(m_workspace.FCurrentNode);
}

void StatusLine::DBGridPlanEnter() {
    UpdateStatusLine(m_workspace.FCurrentNode);
}

void StatusLine::ClearStatusLine() {
    write(QString());
}

void StatusLine::write(const QString& text) {
    m_status.StatusBar->setText(text);
}

// Counts rows by opening the query on the shared rsTemp; rsTemp stays open on that result
// afterwards.
QString StatusLine::countOf(const QString& sql) {
    platform::db::Query& temp = m_workspace.rsTemp;
    temp.close();
    temp.setSql(sql);
    temp.open();
    return QString::number(temp.recordCount());
}

QString StatusLine::recordCount() const {
    return QString::number(m_workspace.rsCorvel.recordCount());
}

void StatusLine::UpdateStatusLine(TreeNode* node) {
    // A null node writes nothing, so the label keeps its previous text.
    if (!node)
        return;
    const int kind = node->imageIndex();
    const QString table = calendarTable(kind);
    // For example, a calendar root named "X" whose table has 12 rows writes " X：12".
    if (!table.isEmpty()) {
        const QString count =
            countOf(QStringLiteral("Select id From ") + table + QStringLiteral(" Order By id"));
        write(QLatin1Char(' ') + node->text() + QStringLiteral("：") + count);
    } else if (isPlanKind(kind)) {
        WritePlanPath(node);
    } else if (isFinanceKind(kind)) {
        m_records.ShowFinanceSummary();
    } else if (isMaterialKind(kind)) {
        m_records.ShowMaterialSummary(node);
    } else if (isKindOf(kind, {nkDiaryYear, nkDiaryMonth})) {
        WriteDiaryCount(kind);
    } else if (isDiaryDay(kind)) {
        write(QStringLiteral(" 电子日记：") + node->dataText());
    } else if (kind == nkDiaryNote) {
        const TreeNode* day = node->parentNode();
        write(QStringLiteral(" 日记备注：") + (day ? day->dataText() : QString()) + node->text());
    } else if (kind == nkArticle) {
        write(QStringLiteral(" 文档资料：") + node->text());
    } else if (kind == nkFolder && !m_grids.grid(RecordGrid::File)->hasFocus()) {
        WriteFolderLine(node);
    } else if (isKindOf(kind, {nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear, nkFolder,
                               nkFile})) {
        WriteFileLine();
    } else if (kind == nkSupportItem) {
        WriteSupportTotals(node);
    } else {
        // Any other kind gets the number of records in rsCorvel.
        write(QStringLiteral(" 共有") + recordCount() + QStringLiteral("个项目"));
    }
}

void StatusLine::WritePlanPath(TreeNode* node) {
    // The line is cleared first, so it stays blank while the queries below run.
    write(QString());
    controls::DBGridTen* planGrid = m_grids.grid(RecordGrid::Plan);
    // With the plan grid focused, the walk starts at the grid's current record; otherwise it
    // starts at the node's stored id.
    const bool fromGrid = planGrid->hasFocus();
    const QString start =
        fromGrid ? m_workspace.rsCorvel.field(QStringLiteral("id")).asString() : node->dataText();

    // Walks up to the top-level plan; an id met twice (a cycle in the file)
    // ends the walk as a missing plan would.
    platform::db::Query& temp = m_workspace.rsTemp;
    QString path;
    QSet<QString> seen;
    for (QString id = start; !seen.contains(id);) {
        seen.insert(id);
        temp.close();
        temp.setSql(kSelectPlanStep.arg(sqlText(id)));
        temp.open();
        if (temp.isEmpty())
            break;
        path = QStringLiteral(" \\ ") + temp.field(QStringLiteral("project")).asString() + path;
        id = temp.field(QStringLiteral("parentid")).asString();
    }
    QString text = QStringLiteral(" 任务路径") + path + QStringLiteral("  参与人：");
    // The path is shown before the participants query, and the line is rewritten once names are
    // appended.
    write(text);

    temp.close();
    // Participants are those of the starting plan, not of the top-level plan.
    temp.setSql(kSelectParticipants.arg(sqlText(start)));
    temp.open();
    for (temp.first(); !temp.eof(); temp.next()) {
        const QString person = temp.field(QStringLiteral("person")).asString();
        // From the grid each name is followed by a space, and from the tree each is preceded by
        // one: participants P and Q give "P Q " or " P Q".
        text += fromGrid ? person + QLatin1Char(' ') : QLatin1Char(' ') + person;
    }
    write(text);
}

void StatusLine::WriteFolderLine(TreeNode* node) {
    platform::db::Query& temp = m_workspace.rsTemp;
    temp.close();
    temp.setSql(kSelectFolder.arg(sqlText(node->dataText())));
    temp.open();
    // A folder id without a row has no owner and no note.
    const QString owner = temp.isEmpty() ? QString() : temp.field(QStringLiteral("ur")).asString();
    const QString note = temp.isEmpty() ? QString() : temp.field(QStringLiteral("note")).asString();
    write(QStringLiteral(" 共有") + recordCount() + QStringLiteral("个项目，创建人：") + owner +
          QStringLiteral("  ") + note);
}

void StatusLine::WriteFileLine() {
    platform::db::Query& records = m_workspace.rsCorvel;
    // The note is the current rsCorvel record's note, or empty when the view has no records.
    const QString note =
        records.isEmpty() ? QString() : records.field(QStringLiteral("note")).asString();
    write(QStringLiteral(" 共有") + recordCount() + QStringLiteral("个项目  ") + note);
}

void StatusLine::WriteSupportTotals(TreeNode* node) {
    // RollUpSupportTotals is called with the node before its row is read.
    m_records.RollUpSupportTotals(node);
    platform::db::Query& temp = m_workspace.rsTemp;
    temp.close();
    temp.setSql(kSelectSupportTotals.arg(sqlText(node->dataText())));
    temp.open();
    write(QStringLiteral(" 人民币总价(万)：") + money(temp.field(QStringLiteral("amount_rmb"))) +
          QStringLiteral(" 外汇总价(万)：") + money(temp.field(QStringLiteral("amount_dollar"))));
}

void StatusLine::WriteDiaryCount(int kind) {
    // The calendar's year and month, which follow the calendar when it moves
    // while the node stays selected.
    const controls::TCnCalendar* calendar = m_calendar.CnCalendar;
    // The logged-in user's diary table name goes through sqlName before it is placed in the query.
    const QString table = sqlName(m_workspace.LoginState.DiaryTable);
    const QString year = sqlNumber(qlonglong(calendar->Year()));
    // A year node counts the calendar's year; a month node counts the calendar's year and month,
    // whatever the node itself holds.
    if (kind == nkDiaryYear) {
        const QString count = countOf(kSelectDiaryYear.arg(table, year));
        write(QStringLiteral(" 本年共有 ") + count + QStringLiteral(" 篇日记"));
        return;
    }
    const QString count =
        countOf(kSelectDiaryMonth.arg(table, year, sqlNumber(qlonglong(calendar->Month()))));
    write(QStringLiteral(" 本月共有 ") + count + QStringLiteral(" 篇日记"));
}

} // namespace core
