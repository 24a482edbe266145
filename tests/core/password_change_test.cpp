/*
 * Drives the change-password command end to end through the main window. Each test registers a
 * handler for the modal TFormAbot dialog with whenModal and only then triggers the menu action, so
 * the handler is in place when the dialog opens. After that it checks the one message recorded in
 * dialogs, the hash in my_friend, the session's CurrentPassword and whether a fresh login takes
 * the old or the new password. Accepted and refused entries are parameterised, and single tests
 * cover cancelling, the entry limits, other accounts, a hash changed elsewhere and the tray lock.
 */
#include "controls/grad_btn.h"
#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/form_abot.h"
#include "platform/password_hash.h"
#include "support/main_window_fixture.h"
#include "support/modal_window.h"
#include "support/qt_printers.h"
#include "support/typing.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using core::TFormAbot;
using platform::ui::Icon;

namespace {

// Expected message texts. expectOneMessage compares them exactly, so any change in the dialog's
// wording must be made here too.
const QString kChanged = QStringLiteral("您的密码已经更改，请牢记您的新密码。");
const QString kMismatch = QStringLiteral("密码更改失败！两次输入的新密码不一致。");
const QString kEmpty = QStringLiteral("密码更改失败！新密码不能为空。");
const QString kNoAccount =
    QStringLiteral("密码更改失败！找不到当前用户的账户，或者它的密码已经改变。");

class PasswordChangeTest : public MainWindowFixture {
protected:
    // Reads the pswd column of the named account with the name bound as a parameter. The default
    // is the account that the other helpers also default to.
    QString stored(const QString& user = QStringLiteral("tesmora")) {
        return workspace()
            .ADOConnection.scalar(QStringLiteral("Select pswd From my_friend Where name=?"), {user})
            .toString();
    }

    // Runs the command; the dialog gets the two entries and is closed with OK
    // or cancel.
    void changePassword(const QString& first, const QString& second, bool ok = true) {
        // Before typing, the handler checks that the dialog opened on its change-password panel
        // and not on the about panel.
        whenModal<TFormAbot>([=](TFormAbot& dialog) {
            EXPECT_EQ(dialog.LabelCaption->text(), QStringLiteral("岚舟随记→更改密码"));
            EXPECT_TRUE(dialog.PanelChangePwd->isVisible());
            EXPECT_FALSE(dialog.PanelShowAbout->isVisible());
            typeText(dialog.EditNewPassword1, first);
            typeText(dialog.EditNewPassword2, second);
            QTest::mouseClick(ok ? dialog.BtnOk : dialog.BtnCancel, Qt::LeftButton);
        });
        // Triggered after whenModal so that the handler is already waiting when the modal dialog
        // appears.
        controls().MenuToolsChangePassword->trigger();
    }

    // Closes the main window, which frees the data file, and logs in anew.
    bool logsIn(const QString& password, const QString& user = QStringLiteral("tesmora")) {
        mainForm.reset();
        // Receives the account's role, which is discarded; only the boolean result is checked. The
        // main form is gone after this call, so tests call it only at their end.
        QString role;
        return core::OpenDatabaseAndLogin(file.connectionString(), user, password, role);
    }

    // The ASSERT returns from this helper before asked[0] is read when the count is wrong, so an
    // empty record never gets indexed.
    void expectOneMessage(const QString& text, Icon icon) {
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
        EXPECT_EQ(dialogs.asked[0].text, text);
        EXPECT_EQ(dialogs.asked[0].icon, icon);
    }

    // The password the fixture's account starts with. Refusal tests expect it to stay the session
    // password, and the old-password logins use it.
    const QString initial = core::initialAccountPassword();
};

class NewPasswords : public PasswordChangeTest, public ::testing::WithParamInterface<QString> {};

TEST_P(NewPasswords, AreStoredAsTheirHashAndOpenTheNextLogin) {
    const QString password = GetParam();
    const QString before = stored();
    changePassword(password, password);

    // A successful change is reported with the warning icon, while every refusal below uses the
    // error icon.
    expectOneMessage(kChanged, Icon::Warning);
    EXPECT_EQ(workspace().LoginState.CurrentPassword, password);
    const QString after = stored();
    EXPECT_NE(after, before);
    // The stored value must be a hash, must differ from the old one and must not contain the plain
    // text. After that, only the new password opens a login.
    EXPECT_TRUE(platform::isPasswordHash(after)) << after.toStdString();
    EXPECT_FALSE(after.contains(password));
    EXPECT_FALSE(logsIn(initial));
    EXPECT_TRUE(logsIn(password));
}

// Each text holds a quote, an always-true SQL condition or a statement separator with a comment
// marker. Any of them would break or change SQL that was built by joining the text in.
INSTANTIATE_TEST_SUITE_P(Texts, NewPasswords,
                         ::testing::Values(QStringLiteral("岚舟'新密码"),
                                           QStringLiteral("' or '1'='1"),
                                           QStringLiteral("a;drop--")));

// One refused pair of entries: the name used as the test suffix, the two typed texts and the
// message expected for them.
struct Refused {
    const char* name;
    QString first;
    QString second;
    QString message;
};

// Lets gtest print only the case name when a parameter shows up in failure output.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedEntries : public PasswordChangeTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedEntries, ChangeNothing) {
    const QString before = stored();
    changePassword(GetParam().first, GetParam().second);

    // A refusal must leave the stored hash, the session password and the old login as they were.
    expectOneMessage(GetParam().message, Icon::Error);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(workspace().LoginState.CurrentPassword, initial);
    EXPECT_TRUE(logsIn(initial));
}

// ("abc", "ABC") gets kMismatch, so the entries are compared case-sensitively. A filled first
// entry with an empty second also gets kMismatch, so kEmpty appears only when both are empty. The
// lambda names each test after Refused::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEntries,
    ::testing::Values(
        Refused{"Different", QStringLiteral("甲乙丙123"), QStringLiteral("甲乙丙124"), kMismatch},
        Refused{"OnlyTheFirst", QStringLiteral("' or '1'='1"), QString(), kMismatch},
        Refused{"DifferentCase", QStringLiteral("abc"), QStringLiteral("ABC"), kMismatch},
        Refused{"BothEmpty", QString(), QString(), kEmpty}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(PasswordChangeTest, CancelChangesNothingAndSaysNothing) {
    const QString before = stored();
    changePassword(QStringLiteral("新的"), QStringLiteral("新的"), false);
    // Cancel must record no dialog at all, not even a message.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(workspace().LoginState.CurrentPassword, initial);
}

TEST_F(PasswordChangeTest, TheCaptionCloseImageCancels) {
    const QString before = stored();
    // Clicking the close image on the caption acts like Cancel, even when both entries hold
    // matching text.
    whenModal<TFormAbot>([](TFormAbot& dialog) {
        QTest::keyClicks(dialog.EditNewPassword1, QStringLiteral("secret"));
        QTest::keyClicks(dialog.EditNewPassword2, QStringLiteral("secret"));
        QTest::mouseClick(dialog.ImageClose, Qt::LeftButton);
    });
    controls().MenuToolsChangePassword->trigger();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(stored(), before);
}

TEST_F(PasswordChangeTest, TheEntriesAreMaskedAndHoldTwelveCharacters) {
    whenModal<TFormAbot>([](TFormAbot& dialog) {
        for (QLineEdit* edit : {dialog.EditNewPassword1, dialog.EditNewPassword2}) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            // Sixteen characters typed leave only the first twelve. That twelve-character text is
            // then accepted and becomes the session password.
            QTest::keyClicks(edit, QStringLiteral("1234567890abcdef"));
            EXPECT_EQ(edit->text(), QStringLiteral("1234567890ab"));
        }
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    });
    controls().MenuToolsChangePassword->trigger();
    expectOneMessage(kChanged, Icon::Warning);
    EXPECT_EQ(workspace().LoginState.CurrentPassword, QStringLiteral("1234567890ab"));
}

TEST_F(PasswordChangeTest, OnlyTheLoggedInAccountChanges) {
    // Another account with the same password, and one of the same name that
    // may not log in.
    for (const auto& [id, name, kind] :
         {std::tuple{"{F2}", "张三", "A"}, std::tuple{"{F3}", "tesmora", "G"}})
        workspace().ADOConnection.execute(
            QStringLiteral("insert into my_friend (id,name,pswd,class) values (?,?,?,?)"),
            {QString::fromUtf8(id), QString::fromUtf8(name), platform::hashPassword(initial),
             QString::fromUtf8(kind)});
    // The hash of the second tesmora row is kept, to show that the change touches only the
    // logged-in account's row and not every row with that name.
    const QString guest =
        workspace()
            .ADOConnection.scalar(QStringLiteral("Select pswd From my_friend Where id='{F3}'"))
            .toString();
    changePassword(QStringLiteral("新密码"), QStringLiteral("新密码"));
    expectOneMessage(kChanged, Icon::Warning);
    // The other account shared the old password and must keep it, so the change does not pick rows
    // by password alone.
    EXPECT_TRUE(platform::passwordMatches(stored(QStringLiteral("张三")), initial));
    EXPECT_EQ(
        workspace()
            .ADOConnection.scalar(QStringLiteral("Select pswd From my_friend Where id='{F3}'"))
            .toString(),
        guest);
    EXPECT_TRUE(logsIn(initial, QStringLiteral("张三")));
}

TEST_F(PasswordChangeTest, AnAccountWhosePasswordChangedElsewhereKeepsIt) {
    // Another hash is put in place first. The change must then report kNoAccount with the error
    // icon and leave that hash and the session password untouched.
    const QString elsewhere = platform::hashPassword(QStringLiteral("别处改的"));
    workspace().ADOConnection.execute(
        QStringLiteral("Update my_friend Set pswd=? Where name='tesmora'"), {elsewhere});
    changePassword(QStringLiteral("新密码"), QStringLiteral("新密码"));
    expectOneMessage(kNoAccount, Icon::Error);
    EXPECT_EQ(stored(), elsewhere);
    EXPECT_EQ(workspace().LoginState.CurrentPassword, initial);
}

TEST_F(PasswordChangeTest, TheTrayLockExpectsTheNewPasswordAtOnce) {
    changePassword(QStringLiteral("锁'新"), QStringLiteral("锁'新"));
    controls().MenuToolsMinLock->trigger();
    form().hide();
    // Clearing drops the change's success message, so the indexes below count only the unlock
    // attempts.
    dialogs.asked.clear();

    dialogs.answer(initial);
    controls().PopupMenuTrayShowWindow->trigger();
    EXPECT_FALSE(form().isVisible());
    // The initial password is refused, which records two dialogs: the password prompt, then the
    // error text. The window stays hidden until the new password is given.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("密码不正确！"));

    dialogs.answer(QStringLiteral("锁'新"));
    controls().PopupMenuTrayShowWindow->trigger();
    EXPECT_TRUE(form().isVisible());
}

} // namespace
