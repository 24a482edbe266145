/*
 * Tests the main window's opening, quitting and hold on the data file through MainWindowFixture's
 * form(), controls(), workspace() and scripted dialogs, whose asked list records each question
 * shown and whose answer sets the next reply. MainWindowOpening instead logs in through the
 * bootstrap itself, may run extra SQL on the data file, and then opens the window with a chosen
 * RecordHooks factory, so a test can count hook calls with CountingRecords. StatementLog registers
 * an SQLite auto-extension that traces every statement stepped on connections opened while it
 * lives, letting a test count reads of one view. endsTheRun runs the application's message loop
 * against a guard timer to tell whether a way of quitting really ends the program.
 */
#include "core/form_main.h"
#include "records/record_behaviours.h"

#include "controls/cn_calendar.h"
#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/open_main_form.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/widgets/dc_tree.h"
#include "support/main_window_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using platform::ui::Icon;
using platform::widgets::TreeNode;

namespace {

// The exact question asked before quitting; the quit tests compare the recorded dialog text with
// it.
const QString kQuitQuestion = QStringLiteral("是否要退出岚舟随记？");

using MainWindow = MainWindowFixture;

// The caption joins a fixed prefix, the data file's path and the user name; the geometry is
// compared with maximisedGeometry as well as the state flag, so the window must actually fill that
// area.
TEST_F(MainWindow, OpensMaximisedWithItsCaptionAndTheLoginState) {
    EXPECT_EQ(controls().LabelCaption->text(),
              QStringLiteral("岚舟随记 数据库:") + file.path() + QStringLiteral(" 用户名:tesmora"));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("岚舟随记"));
    EXPECT_EQ(form().WindowState(), platform::wsMaximized);
    EXPECT_EQ(form().geometry(), form().maximisedGeometry());

    // The login state must hold the role, the password, the fixture's connection string, an empty
    // filter and a diary summary table name built from the user name.
    const core::TLoginState& state = workspace().LoginState;
    EXPECT_EQ(state.CurrentUser, QStringLiteral("tesmora"));
    EXPECT_EQ(state.CurrentRole, QStringLiteral("A"));
    EXPECT_EQ(state.CurrentPassword, QStringLiteral("581427"));
    EXPECT_EQ(state.ConnStr, file.connectionString());
    EXPECT_TRUE(state.FilterText.isEmpty());
    EXPECT_EQ(state.DiarySummaryTable, QStringLiteral("my_diarysummary_tesmora"));

    // The one connection is open and the queries run on it.
    EXPECT_TRUE(workspace().ADOConnection.isOpen());
    // Reusing rsTemp on the window's own connection shows that the fixture's seed data is visible:
    // one friend row. The grab is saved into the data file's folder as a picture of the opened
    // window.
    workspace().rsTemp.setSql(QStringLiteral("select count(*) as n from my_friend"));
    workspace().rsTemp.open();
    EXPECT_EQ(workspace().rsTemp.field(QStringLiteral("n")).asInteger(), 1);
    EXPECT_TRUE(form().grab().save(file.folder() + QStringLiteral("/主窗口.png")));
}

// While the window's connection holds the file, a second Connection on the same connection string
// must throw platform::db::Error when opened.
TEST_F(MainWindow, HoldsTheDataFileExclusively) {
    platform::db::Connection other;
    other.setConnectionString(file.connectionString());
    EXPECT_THROW(other.open(), platform::db::Error);
}

// Answering No makes close() return false and leaves the window shown, the connection open and the
// login state intact; exactly one yes/no question with the quit text and the prompt caption is
// asked.
TEST_F(MainWindow, QuitQuestionAnsweredNoKeepsEverything) {
    dialogs.answer(false);
    EXPECT_FALSE(form().close());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(dialogs.asked[0].text, kQuitQuestion);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(workspace().ADOConnection.isOpen());
    EXPECT_EQ(workspace().LoginState.CurrentUser, QStringLiteral("tesmora"));
}

TEST_F(MainWindow, QuitQuestionAnsweredYesCloses) {
    dialogs.answer(true);
    // Clicking ImageClose at (8,8) leads to the same single question as close(); with Yes the
    // window ends up hidden.
    QTest::mouseClick(form().ImageClose, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_FALSE(form().isVisible());
}

// With the quit-warning menu item unchecked, close() succeeds and no question is recorded.
TEST_F(MainWindow, ClosesWithoutAskingWhenTheQuitWarningIsOff) {
    controls().MenuToolsQuitWarning->setChecked(false);
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_FALSE(form().isVisible());
}

// Runs the program's message loop while `quit` acts on the window; true when
// the loop ended by itself within `ms`.
bool endsTheRun(const std::function<void()>& quit, int ms) {
    // What earlier closes left for the loop is no part of this run.
    QCoreApplication::sendPostedEvents();
    // The guard ends a loop that is still running after ms with exit code 1. quit is posted with a
    // zero timeout, so it runs only once exec() has started. exec() returns 0 only when the quit
    // path itself ended the loop with code 0 before the guard fired.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(ms);
    QTimer::singleShot(0, quit);
    return QApplication::exec() == 0;
}

// Each way of quitting is tried with the window shown and hidden where it applies: No must leave
// the loop running until the 300 ms guard, Yes must end it within 5 s, and afterwards a fresh
// connection must open the file.
TEST_F(MainWindow, EveryWayOfQuittingEndsTheRunAndFreesTheDataFileShownOrHidden) {
    struct Case {
        const char* way;
        bool hidden;
        std::function<void(core::TFormMain&)> quit;
    };
    const auto trayExit = [](core::TFormMain& f) { f.controls().PopupMenuTrayExit->trigger(); };
    const auto fileExit = [](core::TFormMain& f) { f.controls().MenuFileExit->trigger(); };
    const auto captionClose = [](core::TFormMain& f) {
        QTest::mouseClick(f.ImageClose, Qt::LeftButton, {}, QPoint(8, 8));
    };
    for (const Case& c : {Case{"退出岚舟随记 in the tray", true, trayExit},
                          Case{"退出岚舟随记 in the tray", false, trayExit},
                          Case{"关闭岚舟随记 in the file menu", true, fileExit},
                          Case{"关闭岚舟随记 in the file menu", false, fileExit},
                          Case{"the caption's close", false, captionClose}}) {
        SCOPED_TRACE(std::string(c.way) + (c.hidden ? ", hidden" : ", shown"));
        // The previous case destroyed the window, so every case after the first reopens it as the
        // same user; the first case uses the fixture's window.
        if (!mainForm)
            ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
        if (c.hidden)
            form().hide();
        // Clearing asked lets the check below expect exactly two questions from this case, one
        // answered No and one answered Yes.
        dialogs.asked.clear();
        dialogs.answer(false);
        EXPECT_FALSE(endsTheRun([&] { c.quit(form()); }, 300)) << "answered No";
        EXPECT_TRUE(workspace().ADOConnection.isOpen());
        dialogs.answer(true);
        EXPECT_TRUE(endsTheRun([&] { c.quit(form()); }, 5000));
        ASSERT_EQ(dialogs.asked.size(), 2);
        EXPECT_EQ(dialogs.asked[1].text, kQuitQuestion);

        // The program ends with its window, which lets the data file go.
        mainForm.reset();
        platform::db::Connection again;
        again.setConnectionString(file.connectionString());
        EXPECT_NO_THROW(again.open());
    }
}

// With the fixture's window still holding the file, a second OpenMainForm for it returns null and
// shows exactly one message, with the window's caption and no icon.
TEST_F(MainWindow, ASecondMainWindowOnTheHeldFileFailsWithTheOneMessage) {
    const auto second = core::OpenMainForm(file.connectionString(), QStringLiteral("A"),
                                           file.path(), QStringLiteral("tesmora"),
                                           QStringLiteral("581427"), &records::CreateRecordHooks);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("请确认密码是否正确或者随记文件已经打开。"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("岚舟随记"));
    EXPECT_EQ(dialogs.asked[0].icon, Icon::None);
}

// A record subsystem that only counts what the window asks of it.
class CountingRecords final : public core::RecordHooks {
public:
    // Only the scroll hook and the pie-category hook count calls; every other hook does nothing,
    // so the window opens without any real record behaviour.
    void rsCorvelAfterScroll() override { ++afterScroll; }
    void ComboBoxFieldNameChange(QObject*) override {}
    void LoadMoneyPickLists(TreeNode*) override {}
    void ShowMoneyPie() override {}
    void ShowPersonPie() override {}
    void FillPieCategories() override { ++pieCategoriesFilled; }
    void ShowFinanceSummary() override {}
    void ShowMaterialSummary(TreeNode*) override {}
    void SumSupportTree(const QString&) override {}
    void RollUpSupportTotals(TreeNode*) override {}
    void PopupMenuPasteRowClick() override {}

    // Calls of rsCorvelAfterScroll, one for each move of the record cursor that reaches the
    // records.
    int afterScroll = 0;
    int pieCategoriesFilled = 0;
};

// A RecordHooksFactory that ignores the window parts and returns a new CountingRecords; tests
// reach it again with dynamic_cast on form->records().
std::unique_ptr<core::RecordHooks> countingRecords(const core::MainWindowParts&) {
    return std::make_unique<CountingRecords>();
}

// Each test logs in and opens the window itself with login and openMainForm, so it controls what
// the data file holds before the window reads it.
class MainWindowOpening : public ProgramFolderFixture {
protected:
    // The built-in administrator's login through the bootstrap, then `sql`,
    // when given, run on the data file before the main window opens.
    void login(const QString& sql = QString()) {
        // role is handed to the login here and reused by openMainForm; a failed login stops the
        // test at once.
        ASSERT_TRUE(core::OpenDatabaseAndLogin(file.connectionString(), QStringLiteral("tesmora"),
                                               QStringLiteral("581427"), role));
        if (sql.isEmpty())
            return;
        // The extra SQL runs on a separate connection local to this call, before the window opens.
        platform::db::Connection c;
        file.open(c);
        platform::db::Command(c).execute(sql);
    }

    std::unique_ptr<core::TFormMain> openMainForm(core::RecordHooksFactory records) {
        return core::OpenMainForm(file.connectionString(), role, file.path(),
                                  QStringLiteral("tesmora"), QStringLiteral("581427"), records);
    }

    // Empty until login runs; openMainForm passes whatever the login left in it.
    QString role;
};

// The text of every statement stepped on the connections opened while it lives.
class StatementLog {
public:
    // s_log is a single static, so only the most recently built log records; the auto-extension
    // reaches only connections opened after this point.
    StatementLog() {
        s_log = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    }
    // Cancelling the extension stops tracing new connections, and clearing s_log makes traces from
    // connections still open afterwards go nowhere.
    ~StatementLog() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
        s_log = nullptr;
    }

    // Counts statements containing part, ignoring case, so differences in keyword case do not
    // change the count.
    int countContaining(const QString& part) const {
        return int(std::count_if(statements.begin(), statements.end(), [&](const QString& sql) {
            return sql.contains(part, Qt::CaseInsensitive);
        }));
    }

    QStringList statements;

private:
    // SQLite runs this for each connection opened while the extension is registered; it hooks
    // traced to the start of every statement.
    static int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traced, nullptr);
        return SQLITE_OK;
    }
    // For SQLITE_TRACE_STMT the last argument is the statement's UTF-8 text.
    static int traced(unsigned, void*, void*, void* sql) {
        if (s_log)
            s_log->statements << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }

    static inline StatementLog* s_log = nullptr;
};

// The inserted day makes the diary tree select 2015-03-08, yet the calendar must stay on today,
// the current node must be the first root, and qs_plan must be read exactly once; the whole log is
// printed when the count differs.
TEST_F(MainWindowOpening, ShowsTheInformationViewOnceThoughTheDiaryMovesTheCalendar) {
    // The diary's last day, which its tree selects, is not today.
    login(QStringLiteral("insert into my_diary_tesmora (inputdate,weather,username) values "
                         "('2015-03-08','7','tesmora')"));
    // The log must exist before OpenMainForm so that the window's connection is traced.
    StatementLog log;
    const auto form = openMainForm(&records::CreateRecordHooks);
    ASSERT_NE(form, nullptr);
    // The plan calendar, the first view, reads this view.
    EXPECT_EQ(log.countContaining(QStringLiteral("from qs_plan")), 1)
        << log.statements.join('\n').toStdString();
    EXPECT_EQ(form->workspace().FCurrentNode, form->controls().TreeCorvel->firstRoot());
    EXPECT_EQ(form->controls().CnCalendar->CalendarDate(), QDate::currentDate());
    EXPECT_EQ(form->controls().TreeDiary->selectedNode()->dataText(), QStringLiteral("2015-03-08"));
}

TEST_F(MainWindowOpening, EveryMoveOfTheRecordCursorReachesTheRecordsAfterTheFirstShow) {
    login();
    const auto form = openMainForm(&countingRecords);
    ASSERT_NE(form, nullptr);
    // The cast must succeed because countingRecords made the hooks this window holds.
    auto& records = dynamic_cast<CountingRecords&>(form->records());
    form->show();
    form->hide();
    form->show();
    // Showing, hiding and showing again fills the pie categories only once.
    EXPECT_EQ(records.pieCategoriesFilled, 1) << "once, at the first show";

    // rsCorvel is reopened on a two-row select so that next() has a row to move to.
    platform::db::Query& rows = form->workspace().rsCorvel;
    rows.close();
    rows.setSql(QStringLiteral("select 1 as n union select 2"));
    rows.open();
    // Opening may itself report scrolls; taking the count here isolates the single next() that
    // follows.
    const int opened = records.afterScroll;
    rows.next();
    EXPECT_EQ(records.afterScroll, opened + 1) << "bound once, however often the window shows";
}

// Dropping qs_plan after login makes the first view fail, and opening returns null with the same
// single message as for a held file.
TEST_F(MainWindowOpening, AFailingFirstViewEndsTheOpeningWithTheOneMessage) {
    // The plan calendar, the first view, reads this view.
    login(QStringLiteral("drop view qs_plan"));
    const auto form = openMainForm(&records::CreateRecordHooks);
    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(dialogs.asked.size(), 1) << "not the engine's message as well";
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("请确认密码是否正确或者随记文件已经打开。"));
}

} // namespace
