/*
 * Tests the contact editor against a sample database. The main case is a rename that must reach
 * every column and per-account diary table naming the account, and be undone together when the
 * save fails. The tests also cover refusal of empty or taken names, keeping role and birthday
 * values the editor cannot offer, and photos taken from built-in pictures or JPEG files. Each test
 * opens a filled database through EditorFixture, selects the department node in TreeCorvel, moves
 * to a contact by id, drives the editor widgets and then reads the stored row back. Dialog answers
 * are queued in `dialogs` before the action that asks for them, and `messages()` collects every
 * reported error.
 */
#include "controls/combo_calendar.h"
#include "core/database_settings.h"
#include "core/main_controls.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "records/friend_editor.h"
#include "records/record_behaviours.h"
#include "support/dialog_folder.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"
#include "support/waiting_pipe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace core;
using platform::db::Connection;

namespace {

// kOld is the sample account renamed in most tests; kNew holds single quotes and an or-clause, and
// every comparison expects it back exactly as typed.
const QString kOld = QStringLiteral("张三");
const QString kNew = QStringLiteral("张三丰 ' or '1'='1");

// The sample staff, with 张三's diary and a support item he drew up, and
// 周九, whose role and birthday an older file wrote in forms the editor
// does not offer.
void staff(Connection& c) {
    fillSampleData(c);
    // Diary tables exist per account and schema builds their names from the account name, so a
    // rename must move all three tables to names built from the new name.
    for (const QString& sql : {schema::createDiaryTable(kOld), schema::createDiaryNoteTable(kOld),
                               schema::createDiarySummaryTable(kOld)})
        c.execute(sql);
    c.execute("insert into " + platform::db::sqlName(schema::diaryTable(kOld)) +
                  " (inputdate,username) values ('2024-05-01',?)",
              {kOld});
    c.execute("insert into " + platform::db::sqlName(schema::diaryNoteTable(kOld)) +
                  " (id,parentid,username) values ('N1','2024-05-01',?)",
              {kOld});
    c.execute("insert into " + platform::db::sqlName(schema::diarySummaryTable(kOld)) +
                  " (id,username) values ('2024',?)",
              {kOld});
    // This support row is the one that puts 张三 into my_support.responsible, counted once in
    // kNameColumns.
    c.execute("insert into my_support (id,parentid,mc,responsible) values ('S9','07','网络',?)",
              {kOld});
    // Neither this role nor this birthday is a value the editor offers; ARoleOutsideTheList...
    // expects both to survive a save untouched.
    c.execute(
        "insert into my_friend (id,name,class,birthday) values ('F7','周九','管理员','不详')");
    // Puts F7 into department D1, so moveTo can reach him in the selected department list.
    c.execute("insert into my_department_menber (id,friendid,departmentid) values "
              "('DM7','F7','D1')");
}

// A column that can hold an account name; rows is how many rows carry 张三, which the rename test
// expects to carry kNew afterwards and the failing-post test expects to be unchanged.
struct NameColumn {
    const char* table;
    const char* column;
    int rows; // 张三's rows in the sample
};

// Every column that names an account, with 张三's rows in it.
const NameColumn kNameColumns[] = {
    {"my_plan", "person", 3},    {"my_work", "person", 1},    {"my_article", "username", 1},
    {"my_doct", "ur", 1},        {"my_docx", "fileu", 2},     {"my_reader", "reader", 1},
    {"my_application", "sq", 2}, {"my_application", "sh", 2}, {"my_support", "responsible", 1},
};

class FriendEditorTest : public EditorFixture {
protected:
    records::FriendEditor& editor() { return records().friendEditor(); }

    // Defaults to the tesmora login, loads the staff data and selects the department so the grid
    // lists its contacts for moveTo.
    void openDepartment(const QString& user = QStringLiteral("tesmora")) {
        openFilled(staff, user);
        select(controls().TreeCorvel,
               {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    }

    // Types a new name over the old one and presses Enter, which saves.
    void rename(const QString& name) {
        editor().EditFriendName->setFocus();
        editor().EditFriendName->selectAll();
        type(editor().EditFriendName, name);
        // Queued before Enter because the Enter save asks a question and takes this answer; true
        // accepts it.
        dialogs.answer(true);
        QTest::keyClick(editor().EditFriendName, Qt::Key_Return);
    }

    // sqlName quotes the table and column because diary table names are built from account names
    // with non-ASCII letters or quotes, while the value itself goes in as a bound parameter.
    int count(const QString& table, const QString& column, const QString& value) {
        return workspace()
            .ADOConnection
            .scalar(QStringLiteral("select count(*) from %1 where %2=?")
                        .arg(platform::db::sqlName(table), platform::db::sqlName(column)),
                    {value})
            .toInt();
    }
    bool hasTable(const QString& name) { return workspace().ADOConnection.hasTable(name); }

    // Photos are compared as decoded images, not bytes, so a stored JPEG and the label's pixmap
    // can be matched.
    QImage shownPhoto() { return editor().ImgPhoto->pixmap().toImage(); }
    static QImage picture(const QByteArray& jpeg) { return QImage::fromData(jpeg, "JPEG"); }
};

TEST_F(FriendEditorTest, ARenameFollowsTheAccountIntoEverythingItOwns) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    ASSERT_TRUE(controls().panel(EditPanel::Friend)->isEnabled());
    rename(kNew);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_friend", "F1", "name").toString(), kNew);
    // Each column must hold kNew in exactly its expected number of rows, and no row may keep kOld.
    for (const NameColumn& c : kNameColumns) {
        EXPECT_EQ(count(c.table, c.column, kNew), c.rows) << c.table << "." << c.column;
        EXPECT_EQ(count(c.table, c.column, kOld), 0) << c.table << "." << c.column;
    }
    // P1 was 张三's plan; P2's 李四 and A3's ck 孙七 check that rows naming other accounts are left
    // alone.
    EXPECT_EQ(stored("my_plan", "P1", "person").toString(), kNew) << "the plan he leads";
    EXPECT_EQ(stored("my_plan", "P2", "person").toString(), QStringLiteral("李四"));
    EXPECT_EQ(stored("my_application", "A3", "ck").toString(), QStringLiteral("孙七"));
    using TableName = QString (*)(const QString&);
    for (TableName diary :
         {schema::diaryTable, schema::diaryNoteTable, schema::diarySummaryTable}) {
        // The old table must be gone, the new one present, and the username inside it rewritten
        // too.
        EXPECT_FALSE(hasTable(diary(kOld)));
        ASSERT_TRUE(hasTable(diary(kNew))) << diary(kNew).toStdString();
        EXPECT_EQ(count(diary(kNew), "username", kNew), 1);
    }
}

TEST_F(FriendEditorTest, AFailingPostRenamesNothing) {
    // The trigger aborts every update of my_friend with its own message, so the name update fails
    // after or before the other renames; all of them must be rolled back.
    openFilled([](Connection& c) {
        staff(c);
        c.execute(QStringLiteral("create trigger 拒绝 before update on my_friend begin select "
                                 "raise(abort, '不许修改'); end"));
    });
    select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    moveTo(QStringLiteral("F1"));
    rename(kNew);
    // The database's abort text must reach the user.
    EXPECT_TRUE(messages().join(QString()).contains(QStringLiteral("不许修改")));
    EXPECT_EQ(stored("my_friend", "F1", "name").toString(), kOld);
    for (const NameColumn& c : kNameColumns)
        EXPECT_EQ(count(c.table, c.column, kOld), c.rows) << c.table << "." << c.column;
    EXPECT_TRUE(hasTable(schema::diaryTable(kOld)));
    EXPECT_FALSE(hasTable(schema::diaryTable(kNew)));
    // rsCorvel is the record set behind the grid; it must also fall back to the old name, not keep
    // the typed one.
    EXPECT_EQ(workspace().rsCorvel.field("name").asString(), kOld);
}

// Parameters are the empty name and names already taken; tesmora in three letter cases expects
// ASCII letters to be matched without regard to case.
class TakenNameTest : public FriendEditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TakenNameTest, IsRefused) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    const QString name = QString::fromUtf8(GetParam());
    // setText only; save() runs the save without the Enter path.
    editor().EditFriendName->setText(name);
    save();
    // The empty name gets its own message, every taken name shares another.
    EXPECT_EQ(messages(), QStringList{name.isEmpty() ? "保存失败！姓名不能为空。"
                                                     : "保存失败！姓名已经存在。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(stored("my_friend", "F1", "name").toString(), kOld);
    // The three plan rows still naming kOld show that no part of the rename ran.
    EXPECT_EQ(count("my_plan", "person", kOld), 3);
}

INSTANTIATE_TEST_SUITE_P(NamesTakenOrEmpty, TakenNameTest,
                         ::testing::Values("", "李四", "tesmora", "TESMORA", "Tesmora"));

TEST_F(FriendEditorTest, KeepingTheNameTouchesNoPlanOrWorkRow) {
    // Triggers make any update of my_plan or my_work abort, so this save succeeds only if an
    // unchanged name leads to no update of those tables.
    openFilled([](Connection& c) {
        staff(c);
        for (const char* table : {"my_plan", "my_work"})
            c.execute(QStringLiteral("create trigger 拒绝_%1 before update on %1 begin select "
                                     "raise(abort, '不许修改'); end")
                          .arg(QLatin1String(table)));
    });
    select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    moveTo(QStringLiteral("F1"));
    editor().EditFriendMobile->setText(QStringLiteral("139 ' or '1'='1"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_friend", "F1", "mobile").toString(), QStringLiteral("139 ' or '1'='1"));
}

TEST_F(FriendEditorTest, NobodyChangesHisOwnRole) {
    // 李四 logs in and F2 is his own record: the role combo is disabled, and even a text set in code
    // is not saved, so class stays B.
    openDepartment(QStringLiteral("李四"));
    moveTo(QStringLiteral("F2"));
    EXPECT_FALSE(editor().ComboBoxFriendClass->isEnabled());
    editor().ComboBoxFriendClass->setCurrentText(QStringLiteral("A"));
    save();
    EXPECT_EQ(stored("my_friend", "F2", "class").toString(), QStringLiteral("B"));

    // On another contact's record the same login may change the role.
    moveTo(QStringLiteral("F1"));
    EXPECT_TRUE(editor().ComboBoxFriendClass->isEnabled());
    editor().ComboBoxFriendClass->setCurrentText(QStringLiteral("C"));
    save();
    EXPECT_EQ(stored("my_friend", "F1", "class").toString(), QStringLiteral("C"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FriendEditorTest, ARoleOutsideTheListAndABirthdayThatIsNoDateAreKept) {
    openDepartment();
    // F7's stored role is not among the combo's items yet is shown, and 1899-12-30 is what both
    // calendars show for the non-date birthday and the null employee date.
    moveTo(QStringLiteral("F7"));
    EXPECT_EQ(editor().ComboBoxFriendClass->currentText(), QStringLiteral("管理员"));
    EXPECT_EQ(editor().ComboCalendarBirthday->text(), QStringLiteral("1899-12-30"));
    EXPECT_EQ(editor().ComboCalendarEmployeeDate->text(), QStringLiteral("1899-12-30"));
    // Changing only the post and saving must write neither calendar value nor the role back.
    editor().EditFriendPost->setText(QStringLiteral("顾问"));
    save();
    EXPECT_EQ(stored("my_friend", "F7", "class").toString(), QStringLiteral("管理员"));
    EXPECT_EQ(stored("my_friend", "F7", "birthday").toString(), QStringLiteral("不详"));
    EXPECT_TRUE(stored("my_friend", "F7", "employeedate").isNull());
    EXPECT_EQ(stored("my_friend", "F7", "post").toString(), QStringLiteral("顾问"));

    // The list offers only its own letters to the next contact.
    moveTo(QStringLiteral("F1"));
    EXPECT_EQ(editor().ComboBoxFriendClass->count(), 7);
    // A real date set on F1 is stored in ISO form.
    editor().ComboCalendarBirthday->setCalendarDate(QDate(1990, 6, 1));
    save();
    EXPECT_EQ(stored("my_friend", "F1", "birthday").toString(), QStringLiteral("1990-06-01"));
}

TEST_F(FriendEditorTest, ABuiltInPictureIsStoredAtOnce) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    // With no stored photo the label shows the man's picture; the two built-in pictures must
    // differ for the later checks to mean anything.
    EXPECT_EQ(shownPhoto(), picture(editor().ImgMan)) << "no photo shows the man's picture";
    EXPECT_NE(picture(editor().ImgMan), picture(editor().ImgWoman));
    // The right click at local (5,5) is also given in global coordinates so the context menu opens
    // on the photo.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 editor().ImgPhoto->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor().ImgPhoto, &rightClick);
    ASSERT_TRUE(editor().PopupMenuSexual->isVisible());
    editor().PopupMenuWoman->trigger();
    // Triggering the action does not close the menu in the test, so it is closed here.
    editor().PopupMenuSexual->close();
    // The built-in picture is written at once, without the save question.
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "stored without the save question";
    EXPECT_EQ(stored("my_friend", "F1", "photo").toByteArray(), editor().ImgWoman);
    // Moving to F2 and back shows that each row shows its own stored photo.
    moveTo(QStringLiteral("F2"));
    EXPECT_EQ(shownPhoto(), picture(editor().ImgMan));
    moveTo(QStringLiteral("F1"));
    EXPECT_EQ(shownPhoto(), picture(editor().ImgWoman));
    editor().PopupMenuMan->trigger();
    EXPECT_EQ(stored("my_friend", "F1", "photo").toByteArray(), editor().ImgMan);
}

TEST_F(FriendEditorTest, WithoutTheContactRightNoPhotoChanges) {
    // 王五 may see the edit panel but not change contacts.
    openFilled(staff, QStringLiteral("王五"));
    select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    moveTo(QStringLiteral("F1"));
    ASSERT_TRUE(controls().PanelEdit->isVisible());
    EXPECT_FALSE(controls().panel(EditPanel::Friend)->isEnabled());
    editor().PopupMenuWoman->trigger();
    // Queued so that a file dialog opened by mistake would take it; pending() of 1 afterwards
    // proves none opened.
    dialogs.answer(QStringLiteral("头像.jpg"));
    QTest::mouseDClick(editor().ImgPhoto, Qt::LeftButton);
    EXPECT_TRUE(stored("my_friend", "F1", "photo").isNull());
    EXPECT_EQ(dialogs.pending(), 1) << "no file was asked for";
}

TEST_F(FriendEditorTest, APhotoComesFromAJpegFile) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    QImage face(40, 40, QImage::Format_RGB32);
    face.fill(QColor(200, 120, 40));
    // The path holds a space, quotes and non-ASCII letters and must still be read.
    const QString jpeg = file.folder() + QStringLiteral("/头像 ' or '1'='1.jpg");
    ASSERT_TRUE(face.save(jpeg, "JPEG"));
    QFile written(jpeg);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bytes are read back from disk because the stored photo must equal the file byte for
    // byte, not a re-encoded picture.
    const QByteArray bytes = written.readAll();

    dialogs.answer(jpeg);
    QTest::mouseDClick(editor().ImgPhoto, Qt::LeftButton);
    // The dialog stub records kind, folder and caption of each question asked.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked.first().kind, QStringLiteral("openfile"));
    EXPECT_EQ(dialogs.asked.first().folder, defaultDialogFolder());
    EXPECT_EQ(dialogs.asked.first().caption, QStringLiteral("选择头像文件（建议正方形图片）"));
    EXPECT_EQ(stored("my_friend", "F1", "photo").toByteArray(), bytes);
    EXPECT_EQ(shownPhoto(), picture(bytes));

    // Cancelled: nothing changes.
    QTest::mouseDClick(editor().ImgPhoto, Qt::LeftButton);
    EXPECT_EQ(stored("my_friend", "F1", "photo").toByteArray(), bytes);

    // A file that is no JPEG picture is reported and not stored.
    const QString text = file.folder() + QStringLiteral("/不是图片.jpg");
    QFile notPicture(text);
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("只是文字");
    notPicture.close();
    dialogs.answer(text);
    QTest::mouseDClick(editor().ImgPhoto, Qt::LeftButton);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(stored("my_friend", "F1", "photo").toByteArray(), bytes);
    EXPECT_EQ(shownPhoto(), picture(bytes));
}

// A named pipe chosen as the photo would hold the window until something
// wrote into it: it is refused unread and the photo stays.
TEST_F(FriendEditorTest, APhotoIsReadOnlyFromARegularFile) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    const QVariant before = stored("my_friend", "F1", "photo");
    // The pipe offers JPEG-like start bytes, so a content check alone would accept it; opened()
    // staying false requires the editor to refuse by file type before opening.
    const WaitingPipe pipe(file.folder() + QStringLiteral("/头像管道 ' or '1'='1.jpg"),
                           QByteArray("\xff\xd8\xff"));
    dialogs.answer(pipe.path());
    QTest::mouseDClick(editor().ImgPhoto, Qt::LeftButton);
    EXPECT_FALSE(pipe.opened());
    EXPECT_EQ(messages(),
              QStringList{"无法读取文件“" + pipe.path() + "”：这是命名管道，不是普通文件。"});
    // The stored photo must be exactly what it was before, null or not.
    EXPECT_EQ(stored("my_friend", "F1", "photo"), before);
}

TEST_F(FriendEditorTest, RenamingOneselfKeepsTheLoginAndTheDiary) {
    openDepartment(QStringLiteral("李四"));
    moveTo(QStringLiteral("F2"));
    const QString name = QStringLiteral("李四光");
    // Renaming one's own record must update LoginState: the current user and the three diary table
    // names, with the table present under the new name.
    rename(name);
    EXPECT_TRUE(messages().isEmpty());
    const TLoginState& state = workspace().LoginState;
    EXPECT_EQ(state.CurrentUser, name);
    EXPECT_EQ(state.DiaryTable, schema::diaryTable(name));
    EXPECT_EQ(state.DiaryNoteTable, schema::diaryNoteTable(name));
    EXPECT_EQ(state.DiarySummaryTable, schema::diarySummaryTable(name));
    EXPECT_TRUE(hasTable(state.DiaryTable));
    EXPECT_EQ(count("my_article", "username", name), 2);
}

// Ａｂ and ａｂ are two accounts to the login: ａｂ's record is not Ａｂ's own,
// and renaming it to ＡＢ carries ａｂ's diary to the new name, as the engine
// keeps full-width letters apart.
TEST_F(FriendEditorTest, AnAccountApartOnlyInFullWidthLettersIsAnothers) {
    const QString mine = QStringLiteral("Ａｂ");
    const QString other = QStringLiteral("ａｂ");
    const QString renamed = QStringLiteral("ＡＢ");
    openFilled(
        [&](Connection& c) {
            staff(c);
            // FA is the login's own record (class B); FB is the other account, class F, so its
            // role combo must be enabled.
            c.execute("insert into my_friend (id,name,class) values ('FA',?,'B'),('FB',?,'F')",
                      {mine, other});
            c.execute("insert into my_department_menber (id,friendid,departmentid) values "
                      "('DMA','FA','D1'),('DMB','FB','D1')");
            for (const QString& sql :
                 {schema::createDiaryTable(other), schema::createDiaryNoteTable(other),
                  schema::createDiarySummaryTable(other)})
                c.execute(sql);
            c.execute("insert into " + platform::db::sqlName(schema::diaryTable(other)) +
                          " (inputdate,username) values ('2024-05-01',?)",
                      {other});
            c.execute("insert into my_article (id,parentid,title,username) values "
                      "('AB1','0','小写的文档',?)",
                      {other});
        },
        mine);
    select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    moveTo(QStringLiteral("FB"));
    EXPECT_TRUE(editor().ComboBoxFriendClass->isEnabled());
    editor().ComboBoxFriendClass->setCurrentText(QStringLiteral("C"));
    rename(renamed);

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(workspace().LoginState.CurrentUser, mine);
    EXPECT_EQ(workspace().LoginState.DiaryTable, schema::diaryTable(mine));
    EXPECT_EQ(stored("my_friend", "FB", "name").toString(), renamed);
    EXPECT_EQ(stored("my_friend", "FB", "class").toString(), QStringLiteral("C"));
    EXPECT_EQ(stored("my_article", "AB1", "username").toString(), renamed);
    EXPECT_FALSE(hasTable(schema::diaryTable(other)));
    ASSERT_TRUE(hasTable(schema::diaryTable(renamed)));
    EXPECT_EQ(count(schema::diaryTable(renamed), "username", renamed), 1);
}

// Values are saved, then the photo is changed after the save; the window is rebuilt and logged
// into again, so everything shown must come from the database.
TEST_F(FriendEditorTest, TheFileHoldsWhatTheEditorShowedAfterARestart) {
    openDepartment();
    moveTo(QStringLiteral("F1"));
    editor().EditFriendName->setText(kNew);
    editor().EditFriendEmail->setText(QStringLiteral("张@岚舟"));
    editor().ComboCalendarEmployeeDate->setCalendarDate(QDate(2021, 7, 1));
    editor().ComboBoxFriendClass->setCurrentText(QStringLiteral("D"));
    save();
    editor().PopupMenuWoman->trigger();
    ASSERT_TRUE(messages().isEmpty());

    // reset destroys the main window before a new login opens another on the same database.
    mainForm.reset();
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
    select(controls().TreeCorvel, {QStringLiteral("人力资源－生日日历"), QStringLiteral("研发部")});
    moveTo(QStringLiteral("F1"));
    EXPECT_EQ(editor().EditFriendName->text(), kNew);
    EXPECT_EQ(editor().EditFriendEmail->text(), QStringLiteral("张@岚舟"));
    // The birthday was not edited and comes back as the sample's value.
    EXPECT_EQ(editor().ComboCalendarBirthday->CalendarDate(), QDate(1990, 5, 3));
    EXPECT_EQ(editor().ComboCalendarEmployeeDate->CalendarDate(), QDate(2021, 7, 1));
    EXPECT_EQ(editor().ComboBoxFriendClass->currentText(), QStringLiteral("D"));
    EXPECT_EQ(shownPhoto(), picture(editor().ImgWoman));
}

} // namespace
