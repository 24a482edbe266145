/*
 * Drives the login window TFormLogin with QTest clicks and keys inside a ProgramFolderFixture
 * folder. Each test checks the file list it offers, the messages it raises through the fixture's
 * dialogs recorder, what it writes to Tesmora.ini and the main window it hands over through
 * TakeMainForm. A test usually writes settings first, then calls open, which replaces any earlier
 * window, then types and confirms, and finally reads the settings file back. Data files for the
 * engine tests are made by bootstrapped, which runs a first login directly, and are then damaged,
 * held open, made read-only or given another database password.
 */
#include "core/form_login.h"
#include "records/record_behaviours.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/form_main.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/ini_file.h"
#include "platform/widgets/dc_tree.h"
#include "support/dialog_folder.h"
#include "support/file_faults.h"
#include "support/main_window_fixture.h"
#include "support/qt_printers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using core::TFormLogin;
using platform::ui::Asked;
using platform::ui::Icon;

namespace {

// Section of the settings file whose keys are the remembered data file paths; these tests always
// write 0 as the value.
const QString kFiles = QStringLiteral("TesmoraFile");
// The exact text expected when the selected data file is not there, including when the list is
// empty.
const QString kMissing = QStringLiteral("指定的随记文件不存在。请重新选择岚舟随记文件！");
// The exact text expected for a wrong password and for an unknown user name alike.
const QString kMismatch = QStringLiteral("用户名和密码不匹配，请重新输入！");

// Helpers that read the settings file beside the data file and build, fill and confirm a login
// window; login owns the window, so each open destroys the one before.
class LoginWindow : public ProgramFolderFixture {
protected:
    QString settingsPath() const { return file.folder() + QStringLiteral("/Tesmora.ini"); }
    platform::IniFile settings() const { return platform::IniFile(settingsPath()); }
    // Raw bytes, empty when the file does not exist, so a test can compare the file before and
    // after byte for byte.
    QByteArray settingsBytes() const {
        QFile ini(settingsPath());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }
    // Writes content, empty by default, under the fixture folder and returns the full path, which
    // tests pass to bootstrapped or on the command line.
    QString makeFile(const QString& name, const QByteArray& content = {}) const {
        const QString path = file.folder() + QLatin1Char('/') + name;
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return path;
    }

    // The first argument stands for the program name and a second one for a data file path.
    // Waiting for exposure lets focus and key events reach the window before the test types.
    TFormLogin& open(const QStringList& arguments = {QStringLiteral("tesmora")}) {
        login = std::make_unique<TFormLogin>(arguments, &records::CreateRecordHooks);
        login->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(login.get()));
        return *login;
    }
    // The combo box entries in their shown order.
    QStringList listed() const {
        QStringList items;
        for (int i = 0; i < login->CmbBoxFileName->count(); ++i)
            items << login->CmbBoxFileName->itemText(i);
        return items;
    }
    // keyClicks types character by character, so each field's maxLength and its edit handling
    // apply as they do for a user.
    void type(const QString& user, const QString& password) {
        QTest::keyClicks(login->EditUserName, user);
        QTest::keyClicks(login->EditPassword, password);
    }
    void confirm() { QTest::mouseClick(login->BtnOk, Qt::LeftButton); }
    // Confirms the login and closes the main window it opens, as the user
    // does at the end of a session.
    void confirmAndCloseTheSession() {
        confirm();
        std::unique_ptr<QWidget> window = login->TakeMainForm();
        ASSERT_NE(window, nullptr);
        // Queues a yes for any question the close asks, so close returns true and the session
        // ends.
        dialogs.answer(true);
        ASSERT_TRUE(window->close());
    }

    std::unique_ptr<TFormLogin> login;
};

// With no settings the fixture's data file is the only entry. Escape then closes the window
// without a main form, without creating Tesmora.ini and without any dialog.
TEST_F(LoginWindow, FirstStartListsOnlyTheDefaultFileAndWritesNothing) {
    open();
    EXPECT_EQ(listed(), QStringList{file.path()});
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);
    EXPECT_EQ(login->LabelCaption->text(), QStringLiteral("用户登录"));
    EXPECT_TRUE(login->LblBuild->text().contains(
        QRegularExpression(QStringLiteral("^岚舟随记 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))))
        << login->LblBuild->text().toStdString();
    // The user name takes at most 24 characters and the password 12, the password shown masked.
    EXPECT_EQ(login->EditUserName->maxLength(), 24);
    EXPECT_EQ(login->EditPassword->maxLength(), 12);
    EXPECT_EQ(login->EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(login->hasFocus() || login->EditUserName->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), login->EditUserName);
    EXPECT_FALSE(login->ImageMax->isVisible());
    EXPECT_FALSE(login->GetcanResize());
    // Saves a picture of the window beside the data file.
    EXPECT_TRUE(login->grab().save(file.folder() + QStringLiteral("/登录窗口.png")));

    QTest::keyClick(login->EditUserName, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->TakeMainForm(), nullptr);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Entries keep the order they were written in the section, not a sorted order, and the first one
// is selected.
TEST_F(LoginWindow, ListsTheRememberedFilesInFileOrder) {
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, QStringLiteral("/数据/乙.qvz"), QStringLiteral("0"));
        ini.writeString(kFiles, QStringLiteral("/数据/甲.qvz"), QStringLiteral("0"));
    }
    open();
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("/数据/乙.qvz"), QStringLiteral("/数据/甲.qvz")}));
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);
}

// A path given on the command line is appended and selected, but the settings file keeps its
// bytes.
TEST_F(LoginWindow, CommandLinePathIsListedAndSelectedWithoutBeingWritten) {
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, QStringLiteral("/数据/甲.qvz"), QStringLiteral("0"));
    }
    const QByteArray before = settingsBytes();
    const QString other = QStringLiteral("/别处/新的 随记.qvz");
    open({QStringLiteral("tesmora"), other});
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("/数据/甲.qvz"), other}));
    EXPECT_EQ(login->CmbBoxFileName->currentText(), other);

    // One already listed is only selected; in other letter case it is
    // another file, listed and selected apart.
    open({QStringLiteral("tesmora"), QStringLiteral("/数据/甲.qvz")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("/数据/甲.qvz")});
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);
    open({QStringLiteral("tesmora"), QStringLiteral("/数据/甲.QVZ")});
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("/数据/甲.qvz"), QStringLiteral("/数据/甲.QVZ")}));
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 1);
    // None of the three starts changed the settings file.
    EXPECT_EQ(settingsBytes(), before);
}

// The missing path comes first and is selected. Confirming warns once, then drops it from both the
// combo box and the settings section, leaving the existing file selected and the window open.
TEST_F(LoginWindow, MissingFileIsReportedAndDropped) {
    const QString missing = file.folder() + QStringLiteral("/不存在.qvz");
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, missing, QStringLiteral("0"));
        ini.writeString(kFiles, file.path(), QStringLiteral("0"));
    }
    open();
    ASSERT_EQ(login->CmbBoxFileName->currentText(), missing);
    // These are the account and password a newly made data file accepts, as the administrator test
    // below shows.
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, kMissing);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked[0].icon, Icon::Warning);
    EXPECT_EQ(listed(), QStringList{file.path()});
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);
    EXPECT_EQ(settings().keys(kFiles), QStringList{file.path()});
    EXPECT_TRUE(login->isVisible());
}

// Both the Ok button and Return in the password field are tried. With either field empty there is
// no dialog, no main form, no settings file, and the data file stays at zero bytes.
TEST_F(LoginWindow, EmptyNameOrPasswordDoesNothing) {
    const std::pair<QString, QString> cases[] = {{QString(), QStringLiteral("581427")},
                                                 {QStringLiteral("tesmora"), QString()}};
    for (const auto& [user, password] : cases) {
        open();
        type(user, password);
        confirm();
        // Return in the password field is a second way to confirm.
        QTest::keyClick(login->EditPassword, Qt::Key_Return);
        EXPECT_TRUE(login->isVisible());
        EXPECT_TRUE(dialogs.asked.isEmpty());
        EXPECT_EQ(login->TakeMainForm(), nullptr);
        EXPECT_FALSE(QFile::exists(settingsPath()));
        QFile data(file.path());
        EXPECT_EQ(data.size(), 0);
    }
}

// The quoted text is treated as an ordinary wrong password. After the warning both fields keep
// their text and focus goes back to the password field.
TEST_F(LoginWindow, WrongPasswordShowsTheMessageAndKeepsTheWindowAndFields) {
    for (const QString& password : {QStringLiteral("123456"), QStringLiteral("' or '1'='1")}) {
        dialogs.asked.clear();
        open();
        type(QStringLiteral("tesmora"), password);
        confirm();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].text, kMismatch);
        EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
        EXPECT_EQ(dialogs.asked[0].icon, Icon::Warning);
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->EditUserName->text(), QStringLiteral("tesmora"));
        EXPECT_EQ(login->EditPassword->text(), password);
        EXPECT_EQ(QApplication::focusWidget(), login->EditPassword);
        EXPECT_EQ(login->TakeMainForm(), nullptr);
        // The file opened as a data file, so it is offered at the next start.
        EXPECT_EQ(settings().keys(kFiles), QStringList{file.path()});
    }
}

TEST_F(LoginWindow, UnknownOrHostileUserNameDoesNotLogIn) {
    // setText fills the name in one step; both names end with the same mismatch message and no
    // main form.
    for (const QString& user : {QStringLiteral("' or '1'='1"), QStringLiteral("张三")}) {
        dialogs.asked.clear();
        open();
        login->EditUserName->setText(user);
        QTest::keyClicks(login->EditPassword, QStringLiteral("581427"));
        confirm();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].text, kMismatch);
        EXPECT_EQ(login->TakeMainForm(), nullptr);
    }
}

// A data file made by a first login, ready for damage.
QString bootstrapped(const QString& path) {
    // role is an out-parameter that the helper ignores.
    QString role;
    // The connection string pairs the path with the database password the program itself uses, so
    // later logins through the window can open the file.
    core::OpenDatabaseAndLogin(
        platform::db::ConnectionString::build(path, core::databasePassword()),
        QStringLiteral("tesmora"), QStringLiteral("581427"), role);
    return path;
}

// For each way the engine can fail, the window shows one error message naming the file and quoting
// the engine's text in brackets. The window stays open with the path and user name kept, and the
// path stays remembered.
TEST_F(LoginWindow, EngineFailureSaysItsCauseWithTheEngineTextAndTheFileIsStillRemembered) {
    struct Case {
        const char* name;
        std::function<QString()> prepare; // returns the path to log in to
        QString shown;                    // %1: the path
    };
    // A file that is not a database and a changed database password both expect this text.
    const QString wrongKey =
        QStringLiteral("数据文件“%1”的数据库密码不对，或者这个文件不是数据文件。\n"
                       "（file is encrypted or is not a database）");
    // Kept outside the cases so the open connection and the refusal of writes live until the login
    // in their case has run.
    std::unique_ptr<platform::db::Connection> holder;
    std::unique_ptr<WritesRefused> readOnly;
    const Case cases[] = {
        {"not a data file",
         [&] { return makeFile(QStringLiteral("不是随记.qvz"), "这不是数据文件, 'quote'"); },
         wrongKey},
        {"held open elsewhere",
         [&] {
             // A connection opened by the test keeps the file busy while the window logs in; it
             // stays open until the last case resets it.
             holder = std::make_unique<platform::db::Connection>();
             file.open(*holder);
             return file.path();
         },
         QStringLiteral("数据文件“%1”已被另一个程序打开，请关闭那个程序后再试。\n"
                        "（database is locked）")},
        {"cut short",
         [&] {
             const QString path = bootstrapped(makeFile(QStringLiteral("截断的随记.qvz")));
             // The file keeps half its size plus 100 bytes after a first login has filled it.
             cutShort(path, QFileInfo(path).size() / 2 + 100);
             return path;
         },
         QStringLiteral("数据文件“%1”已损坏：内容不完整或者被改动过。请用它的备份替换。\n"
                        "（database disk image is malformed）")},
        {"read-only",
         [&] {
             const QString path = bootstrapped(makeFile(QStringLiteral("只读的随记.qvz")));
             // Only the data file is read-only; the list of files can still be
             // written, whoever the tests run as.
             QFile::setPermissions(file.folder(), QFile::Permissions(0x7777));
             readOnly = std::make_unique<WritesRefused>(path);
             return path;
         },
         QStringLiteral(
             "数据文件“%1”是只读的，无法写入。请检查它的权限，以及它所在的文件夹和磁盘能否"
             "写入。\n（attempt to write a readonly database）")},
        {"another database password",
         [&] {
             // Releases the connection from the held-open case before this file is bootstrapped
             // again.
             holder.reset();
             bootstrapped(file.path());
             // Only the password kept in settings changes, so the window opens an intact file with
             // a database password that does not fit it.
             settings().writeString(QStringLiteral("Database"), QStringLiteral("Password"),
                                    QStringLiteral("别的'密码"));
             return file.path();
         },
         wrongKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.asked.clear();
        const QString path = c.prepare();
        // Passing the path on the command line makes it the selected entry.
        open({QStringLiteral("tesmora"), path});
        type(QStringLiteral("tesmora"), QStringLiteral("581427"));
        confirm();
        // Released right after the attempt, so the refused writes do not outlast their own case.
        readOnly.reset();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.asked[0].icon, Icon::Error);
        // %1 is filled with the path this case prepared.
        EXPECT_EQ(dialogs.asked[0].text, c.shown.arg(path));
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->CmbBoxFileName->currentText(), path);
        EXPECT_EQ(login->EditUserName->text(), QStringLiteral("tesmora"));
        EXPECT_EQ(login->TakeMainForm(), nullptr);
        // The path is remembered even though the login failed, and a fresh start with no arguments
        // lists it from settings.
        EXPECT_TRUE(settings().valueExists(kFiles, path));
        open();
        EXPECT_TRUE(listed().contains(path));
    }
}

// The first pages read well, so the account matches; the damage shows only
// when the main window reads the plans.
TEST_F(LoginWindow, AFileChangedInItsMiddleSaysItIsDamagedAndNotThatThePasswordMayBeWrong) {
    bootstrapped(file.path());
    {
        platform::db::Connection c;
        file.open(c);
        platform::db::Transaction work(c);
        // 300 plans of 1000 characters each, about 3 KB in UTF-8, add roughly 900 KB of plan rows
        // for overwriteMiddle to hit. Ids are padded to four digits, as in {计划-0007}.
        for (int i = 0; i < 300; ++i)
            c.execute("insert into my_plan (id,parentid,project,status,[input]) values (?,?,?,?,?)",
                      {QStringLiteral("{计划-%1}").arg(i, 4, 10, QLatin1Char('0')),
                       QStringLiteral("01"), QStringLiteral("计划 ' or '1'='1 %1").arg(i),
                       QStringLiteral("F"), QString(1000, QChar(0x5212))});
        work.commit();
    }
    overwriteMiddle(file.path());
    open({QStringLiteral("tesmora"), file.path()});
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text,
              QStringLiteral("数据文件“%1”已损坏：内容不完整或者被改动过。请用它的备份替换。\n"
                             "（database disk image is malformed）")
                  .arg(file.path()));
    // Unlike the messages raised during login, this one has the program name as its caption.
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("岚舟随记"));
    EXPECT_EQ(login->TakeMainForm(), nullptr);
}

// Names apart only in the case of full-width letters are two accounts to the
// engine; each logs in to a main window of its own diary.
TEST_F(LoginWindow, AccountsApartInFullWidthCaseEachOpenTheMainWindow) {
    const QString path = bootstrapped(file.path());
    const QStringList users = {QStringLiteral("Ａｂ"), QStringLiteral("ＡＢ")};
    {
        platform::db::Connection c;
        file.open(c);
        for (const QString& user : users)
            c.execute("insert into my_friend (id,name,class) values (?,?,'B')", {user, user});
    }
    for (const QString& user : users) {
        SCOPED_TRACE(user.toStdString());
        open({QStringLiteral("tesmora"), path});
        login->EditUserName->setText(user); // as an input method commits it
        QTest::keyClicks(login->EditPassword, QStringLiteral("581427"));
        confirm();
        EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.value(0).text.toStdString();
        std::unique_ptr<QWidget> window = login->TakeMainForm();
        auto* mainForm = qobject_cast<core::TFormMain*>(window.get());
        ASSERT_NE(mainForm, nullptr);
        // Each name stays the current user exactly as entered, so the two accounts are not merged.
        EXPECT_EQ(mainForm->workspace().LoginState.CurrentUser, user);
    }
}

// Whoever logs in to an account is that account, however he spells its
// name: what he writes is stored under the account's name, and what was
// written before under another spelling stays his.
TEST_F(LoginWindow, OneAccountLoggedInUnderTwoSpellingsOwnsWhatEitherWrote) {
    const QString path = bootstrapped(file.path());
    {
        platform::db::Connection c;
        file.open(c);
        // The account is stored in lower case only.
        c.execute("insert into my_friend (id,name,class) values ('FZ','zhao','F')");
        // Written by an older version under the spelling typed then.
        c.execute("insert into my_article (id,parentid,title,username) values "
                  "('ZHAO-2024-05-15 09-00-00','0','旧文档','ZHAO')");
    }
    // Logs in with the given spelling and returns the shown main window switched to the article
    // section. Whatever was typed, the current user and the caption must carry the stored name
    // zhao.
    auto logIn = [&](const QString& typed) -> std::unique_ptr<QWidget> {
        open({QStringLiteral("tesmora"), path});
        type(typed, QStringLiteral("581427"));
        confirm();
        std::unique_ptr<QWidget> window = login->TakeMainForm();
        auto* mainForm = qobject_cast<core::TFormMain*>(window.get());
        EXPECT_NE(mainForm, nullptr);
        // Returning null lets the caller's ASSERT stop the test.
        if (!mainForm)
            return nullptr;
        mainForm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mainForm));
        EXPECT_EQ(mainForm->workspace().LoginState.CurrentUser, QStringLiteral("zhao"));
        EXPECT_TRUE(mainForm->LabelCaption->text().endsWith(QStringLiteral(" 用户名:zhao")));
        mainForm->controls().TabBar->SetActiveSection(mainForm->controls().TabBarArticle);
        return window;
    };
    // Reads one value through the window's own connection as text.
    auto stored = [&](core::TFormMain& form, const QString& sql) {
        return form.workspace().ADOConnection.scalar(sql).toString();
    };

    std::unique_ptr<QWidget> first = logIn(QStringLiteral("ZHAO"));
    ASSERT_NE(first, nullptr);
    auto& asCapitals = static_cast<core::TFormMain&>(*first);
    platform::widgets::DCTree* articles = asCapitals.controls().TreeArticle;
    // The row written under ZHAO shows from the start.
    ASSERT_EQ(articles->topLevelItemCount(), 1);
    QTest::mouseClick(asCapitals.controls().BtnAddNode, Qt::LeftButton);
    ASSERT_EQ(articles->topLevelItemCount(), 2);
    // The new node's data text is the new article's id, which starts with the stored name, not the
    // typed one.
    const QString written = articles->selectedNode()->dataText();
    EXPECT_TRUE(written.startsWith(QStringLiteral("zhao-"))) << written.toStdString();
    EXPECT_EQ(stored(asCapitals, "select username from my_article where id='" + written + "'"),
              QStringLiteral("zhao"));
    // A yes for the close question ends the first session before the second login.
    dialogs.answer(true);
    ASSERT_TRUE(first->close());
    first.reset();

    std::unique_ptr<QWidget> second = logIn(QStringLiteral("zhao"));
    ASSERT_NE(second, nullptr);
    auto& asTyped = static_cast<core::TFormMain&>(*second);
    articles = asTyped.controls().TreeArticle;
    ASSERT_EQ(articles->topLevelItemCount(), 2);
    // The old row and the one just written are each found among the roots and deleted after a yes;
    // both must go.
    for (const QString& key : {QStringLiteral("ZHAO-2024-05-15 09-00-00"), written}) {
        SCOPED_TRACE(key.toStdString());
        platform::widgets::TreeNode* node = nullptr;
        for (int i = 0; i < articles->topLevelItemCount(); ++i)
            if (articles->rootAt(i)->dataText() == key)
                node = articles->rootAt(i);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(articles->setSelectedNode(node));
        dialogs.answer(true);
        QTest::keyClick(articles, Qt::Key_Delete);
    }
    EXPECT_EQ(stored(asTyped, "select count(*) from my_article"), QStringLiteral("0"));
    // No deletion is refused as another user's document.
    for (const Asked& asked : dialogs.asked)
        EXPECT_NE(asked.text, QStringLiteral("删除失败！只能删除本人创建的文档。"));
    EXPECT_EQ(articles->topLevelItemCount(), 0);
}

TEST_F(LoginWindow, AdministratorLogsInOnAFreshFileAndGetsTheMainWindow) {
    open();
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    // Return in the password field logs in just like the Ok button.
    QTest::keyClick(login->EditPassword, Qt::Key_Return);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_FALSE(login->isVisible());
    std::unique_ptr<QWidget> window = login->TakeMainForm();
    auto* mainForm = qobject_cast<core::TFormMain*>(window.get());
    ASSERT_NE(mainForm, nullptr);
    // The caption names the program, the data file path and the user.
    EXPECT_EQ(mainForm->LabelCaption->text(),
              QStringLiteral("岚舟随记 数据库:") + file.path() + QStringLiteral(" 用户名:tesmora"));
    const core::TLoginState& state = mainForm->workspace().LoginState;
    EXPECT_EQ(state.CurrentUser, QStringLiteral("tesmora"));
    // A fresh file's tesmora account has role A, and its diary table is named after the user.
    EXPECT_EQ(state.CurrentRole, QStringLiteral("A"));
    EXPECT_EQ(state.CurrentPassword, QStringLiteral("581427"));
    EXPECT_TRUE(state.ConnStr.contains(file.path()));
    EXPECT_EQ(state.DiaryTable, QStringLiteral("my_diary_tesmora"));
    EXPECT_TRUE(mainForm->workspace().ADOConnection.isOpen());
    EXPECT_EQ(settings().keys(kFiles), QStringList{file.path()});
}

// "=" once cut the remembered path short, and ";" the connection string.
TEST_F(LoginWindow, FileInAFolderNamedWithEqualsAndSemicolonIsRememberedWhole) {
    // The folder name holds both characters.
    ASSERT_TRUE(QDir(file.folder()).mkdir(QStringLiteral("数据=甲;乙")));
    const QString path = makeFile(QStringLiteral("数据=甲;乙/随记.qvz"));
    open({QStringLiteral("tesmora"), path});
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    std::unique_ptr<QWidget> window = login->TakeMainForm();
    auto* mainForm = qobject_cast<core::TFormMain*>(window.get());
    ASSERT_NE(mainForm, nullptr);
    EXPECT_EQ(mainForm->workspace().ADOConnection.fileName(), path);
    // Closes the session's window before the settings are read.
    window.reset();
    EXPECT_EQ(settings().keys(kFiles), QStringList{path});

    // The second start offers the path from settings alone and logs in again without adding a
    // second line.
    open();
    EXPECT_EQ(listed(), QStringList{path});
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_NE(login->TakeMainForm(), nullptr);
    EXPECT_EQ(settings().keys(kFiles), QStringList{path});
}

// Two data files whose names differ by letter case alone: the one chosen is
// the one opened and remembered, beside the other.
TEST_F(LoginWindow, AFileNamedLikeAListedOneInOtherCaseIsTheOneOpened) {
    const QString lower = bootstrapped(makeFile(QStringLiteral("随记'新.qvz")));
    const QString upper = bootstrapped(makeFile(QStringLiteral("随记'新.QVZ")));
    // Only the lower-case file is remembered before the upper-case one is picked.
    settings().writeString(kFiles, lower, QStringLiteral("0"));
    // Queues the upper-case path as the answer to the open dialog.
    dialogs.answer(upper);
    open();
    QTest::mouseClick(login->BtnOpen, Qt::LeftButton);
    EXPECT_EQ(login->CmbBoxFileName->currentText(), upper);
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    std::unique_ptr<QWidget> window = login->TakeMainForm();
    auto* mainForm = qobject_cast<core::TFormMain*>(window.get());
    ASSERT_NE(mainForm, nullptr);
    EXPECT_EQ(mainForm->workspace().ADOConnection.fileName(), upper);
    window.reset();
    // Both are listed as separate keys, the earlier one first.
    EXPECT_EQ(settings().keys(kFiles), (QStringList{lower, upper}));
}

TEST_F(LoginWindow, OpenButtonListsOrSelectsTheChosenFileWithoutWritingIt) {
    const QString chosen = QStringLiteral("/资料/岚舟 随记's.qvz");
    // Answers are used one per click: a new path, the listed one, the listed one in capitals, then
    // an empty answer standing for cancel.
    dialogs.answer(chosen).answer(file.path()).answer(file.path().toUpper()).answer(QString());
    open();
    QTest::mouseClick(login->BtnOpen, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("openfile"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("选择岚舟随记文件"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("岚舟随记文件(*.qvz)"));
    // The dialog starts in the default dialog folder.
    EXPECT_EQ(dialogs.asked[0].folder, defaultDialogFolder()) << "not the program's folder";
    EXPECT_EQ(listed(), (QStringList{file.path(), chosen}));
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 1);

    QTest::mouseClick(login->BtnOpen, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{file.path(), chosen}));
    // Picking a path already listed only selects it.
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);

    // Letter case alone makes another file here.
    QTest::mouseClick(login->BtnOpen, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{file.path(), chosen, file.path().toUpper()}));
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 2);

    QTest::mouseClick(login->BtnOpen, Qt::LeftButton); // cancelled
    EXPECT_EQ(listed(), (QStringList{file.path(), chosen, file.path().toUpper()}));
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 2);
    // None of the picks reached the settings file.
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(LoginWindow, RemoveButtonDropsTheSelectedFileAndToleratesAnEmptyList) {
    const QString second = QStringLiteral("/数据/第二个.qvz");
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, file.path(), QStringLiteral("0"));
        ini.writeString(kFiles, second, QStringLiteral("0"));
    }
    open({QStringLiteral("tesmora"), second});
    // Removes the selected command-line entry from both the list and the settings.
    QTest::mouseClick(login->BtnDele, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{file.path()});
    EXPECT_EQ(login->CmbBoxFileName->currentIndex(), 0);
    EXPECT_EQ(settings().keys(kFiles), QStringList{file.path()});

    QTest::mouseClick(login->BtnDele, Qt::LeftButton);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(settings().keys(kFiles).isEmpty());
    // A third click with an empty list does nothing.
    QTest::mouseClick(login->BtnDele, Qt::LeftButton);
    EXPECT_TRUE(listed().isEmpty());

    // OK with nothing to open says the file is missing.
    type(QStringLiteral("tesmora"), QStringLiteral("581427"));
    confirm();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, kMissing);
}

TEST_F(LoginWindow, FileButtonsShowTheProgramsOwnIconsAtBothSizes) {
    open();
    for (QToolButton* button : {login->BtnOpen, login->BtnDele}) {
        const QIcon icon = button->icon();
        EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}))
            << button->toolTip().toStdString();
        // The centre pixel of the 16-pixel image is not transparent, so the icon draws something.
        EXPECT_NE(icon.pixmap(16).toImage().pixelColor(8, 8).alpha(), 0);
    }
}

TEST_F(LoginWindow, PickingAFileFillsItsPasswordOnlyWhenTheUserPicksIt) {
    const QString second = makeFile(QStringLiteral("第二个.qvz"));
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, file.path(), QStringLiteral("0"));
        ini.writeString(kFiles, second, QStringLiteral("0"));
        // The remembered password lives in a section named by the file's own path.
        ini.writeString(second, QStringLiteral("NeedLoginPswd"), QStringLiteral("581427"));
    }
    // Selected through the command line, the file does not fill the password, which stays empty
    // and editable.
    open({QStringLiteral("tesmora"), second});
    EXPECT_EQ(login->CmbBoxFileName->currentText(), second);
    EXPECT_TRUE(login->EditPassword->text().isEmpty());
    EXPECT_TRUE(login->EditPassword->isEnabled());

    login->CmbBoxFileName->setFocus();
    // Up picks the first file, which has no remembered password: the field stays enabled and focus
    // moves to it.
    QTest::keyClick(login->CmbBoxFileName, Qt::Key_Up);
    ASSERT_EQ(login->CmbBoxFileName->currentText(), file.path());
    EXPECT_TRUE(login->EditPassword->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), login->EditPassword);

    login->CmbBoxFileName->setFocus();
    // Down picks the second file, which fills its remembered password and disables the field.
    QTest::keyClick(login->CmbBoxFileName, Qt::Key_Down);
    ASSERT_EQ(login->CmbBoxFileName->currentText(), second);
    EXPECT_EQ(login->EditPassword->text(), QStringLiteral("581427"));
    EXPECT_FALSE(login->EditPassword->isEnabled());
}

TEST_F(LoginWindow, FieldsTakeClicksAndTabInTheirOrder) {
    open();
    QTest::mouseClick(login->EditPassword, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), login->EditPassword);
    // A click in a field reaches it: the caret goes where it was clicked.
    QTest::keyClicks(login->EditUserName, QStringLiteral("zhangsan"));
    // A click two pixels from the left edge puts the caret at the start of the text.
    QTest::mouseClick(login->EditUserName, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(QApplication::focusWidget(), login->EditUserName);
    EXPECT_EQ(login->EditUserName->cursorPosition(), 0);
    login->EditUserName->clear();
    // After the password field, Tab goes to Ok, Cancel and then the file list.
    const QWidget* expected[] = {login->EditPassword, login->BtnOk, login->BtnCancel,
                                 login->CmbBoxFileName};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

// Two data files whose names differ by letter case alone keep sections of
// their own through a login to one of them and the close of its window.
TEST_F(LoginWindow, SectionsOfFilesApartByLetterCaseStayApartThroughASession) {
    const QString upper = bootstrapped(makeFile(QStringLiteral("随记'新.QVZ")));
    const QString lower = bootstrapped(makeFile(QStringLiteral("随记'新.qvz")));
    // The two sections named by the paths hold different passwords. After a session these lines
    // must stay as written, with no third NeedLoginPswd line.
    const QString before = QStringLiteral("[TesmoraFile]\n%1=0\n%2=0\n\n"
                                          "[%1]\nNeedLoginPswd=大写的口令\n\n"
                                          "[%2]\nNeedLoginPswd=581427\n\n")
                               .arg(upper, lower);
    makeFile(QStringLiteral("Tesmora.ini"), before.toUtf8());
    open();
    ASSERT_EQ(listed(), (QStringList{upper, lower}));
    login->CmbBoxFileName->setFocus();
    // Down selects the lower-case file, which gets its own password, not the upper-case file's.
    QTest::keyClick(login->CmbBoxFileName, Qt::Key_Down);
    ASSERT_EQ(login->CmbBoxFileName->currentText(), lower);
    EXPECT_EQ(login->EditPassword->text(), QStringLiteral("581427"));
    QTest::keyClicks(login->EditUserName, QStringLiteral("tesmora"));
    confirmAndCloseTheSession();

    const QString after = QString::fromUtf8(settingsBytes());
    // The file may grow past these lines but must not change them.
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_EQ(after.count(QStringLiteral("NeedLoginPswd")), 2);
}

// The list's section spelt by hand in other letter case is the list: its
// files are offered, and sessions write into it without a second list or a
// second line for a file.
TEST_F(LoginWindow, AFileListSpeltByHandInOtherCaseIsTheList) {
    const QString other = bootstrapped(makeFile(QStringLiteral("第二个's.qvz")));
    // The section is spelt in lower case and lists the one data file.
    makeFile(QStringLiteral("Tesmora.ini"),
             QStringLiteral("[tesmorafile]\n%1=0\n").arg(other).toUtf8());
    // Two full sessions, so that a second write would show up as a duplicate line or section.
    for (int session = 0; session < 2; ++session) {
        open();
        ASSERT_EQ(listed(), QStringList{other});
        type(QStringLiteral("tesmora"), QStringLiteral("581427"));
        confirmAndCloseTheSession();
    }
    const QString after = QString::fromUtf8(settingsBytes());
    EXPECT_TRUE(after.startsWith(QStringLiteral("[tesmorafile]\n%1=0\n").arg(other)))
        << after.toStdString();
    EXPECT_EQ(after.count(QStringLiteral("tesmorafile"), Qt::CaseInsensitive), 1);
    EXPECT_EQ(after.count(other), 1);
}

} // namespace

// Opens the file list popup, saves a picture of it, and checks from the viewport's pixels that
// each row's text stands out and that the current row has a darker background.
TEST_F(LoginWindow, FileListDrawsEveryEntryReadableAndTheCurrentOneHighlighted) {
    {
        platform::IniFile ini = settings();
        ini.writeString(kFiles, QStringLiteral("/数据/乙.qvz"), QStringLiteral("0"));
        ini.writeString(kFiles, QStringLiteral("/数据/甲.qvz"), QStringLiteral("0"));
    }
    open();
    login->CmbBoxFileName->showPopup();
    QAbstractItemView* list = login->CmbBoxFileName->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    EXPECT_TRUE(list->window()->grab().save(file.folder() + QStringLiteral("/文件列表.png")));
    const QImage shot = list->viewport()->grab().toImage();
    // Text stands out from its row's background by a clear step of lightness.
    auto standingOut = [&](int row) {
        // Each row's rectangle is clipped to the captured image so the pixel loops stay inside it.
        const QRect rect = list->visualRect(list->model()->index(row, 0)) & shot.rect();
        // The background is sampled two pixels in from the row's right edge, at mid height.
        const int background = shot.pixelColor(rect.right() - 2, rect.center().y()).lightness();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += qAbs(shot.pixelColor(x, y).lightness() - background) > 96;
        return std::make_pair(count, background);
    };
    const auto current = standingOut(0);
    const auto other = standingOut(1);
    // More than 40 such pixels in a row count as readable text.
    EXPECT_GT(current.first, 40) << "the highlighted entry";
    EXPECT_GT(other.first, 40);
    // The highlighted row's background is darker than the other row's.
    EXPECT_LT(current.second, other.second) << "the highlight sets the current entry apart";
    login->CmbBoxFileName->hidePopup();
}
