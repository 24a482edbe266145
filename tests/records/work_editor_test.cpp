/*
 * Edits rows of my_work through the work editor as 李四, who sees every person's rows of the project
 * selected in the tree but may change only his own. Each test opens the sample data, selects the
 * project node and moves the record cursor to a work row. It then types, clicks or calls
 * SaveWorkRecord, and reads the stored columns and the dialogs shown. Return in the note field
 * saves through a question answered Yes beforehand, and the saved row is stamped with the
 * project's id and the user.
 */
#include "controls/combo_calendar.h"
#include "core/main_controls.h"
#include "records/record_behaviours.h"
#include "records/work_editor.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace core;

namespace {

class WorkEditorTest : public EditorFixture {
protected:
    records::WorkEditor& editor() { return records().workEditor(); }

    // 李四's view of the project he takes part in: everyone's work rows.
    void openProject() {
        openFilled(fillSampleData, QStringLiteral("李四"));
        select(controls().TreeCorvel, {QStringLiteral("计划安排－计划日历"),
                                       QStringLiteral("项目管理"), QStringLiteral("岚舟项目")});
    }
};

TEST_F(WorkEditorTest, EnterInTheNoteSavesTheOwnRowStampedWithProjectAndUser) {
    openProject();
    // W2 is the row of 李四 himself.
    moveTo(QStringLiteral("W2"));
    ASSERT_TRUE(controls().panel(EditPanel::Work)->isVisible());
    EXPECT_EQ(editor().MemoWorkNote->toPlainText(), QStringLiteral("测试"));
    EXPECT_EQ(editor().ComboCalendarWorkAtDate->CalendarDate(), QDate(2024, 5, 12));

    editor().ComboCalendarWorkAtDate->setCalendarDate(QDate(2024, 5, 14));
    editor().MemoWorkNote->setFocus();
    editor().MemoWorkNote->selectAll();
    // The note carries quotes and an or-clause, so the checks see it stored as plain text.
    type(editor().MemoWorkNote, QStringLiteral("联调 ' or '1'='1"));
    dialogs.answer(true);
    QTest::keyClick(editor().MemoWorkNote, Qt::Key_Return);

    // The first dialog asked is the question whether to save the changed record.
    EXPECT_EQ(dialogs.asked.first().text, QStringLiteral("当前记录已被修改，是否保存？"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_work", "W2", "note").toString(), QStringLiteral("联调 ' or '1'='1"));
    EXPECT_EQ(stored("my_work", "W2", "atdate").toString(), QStringLiteral("2024-05-14"));
    // The project id and person come from the selected project and the user, not from any field of
    // the editor.
    EXPECT_EQ(stored("my_work", "W2", "projectid").toString(), QStringLiteral("P1"));
    EXPECT_EQ(stored("my_work", "W2", "person").toString(), QStringLiteral("李四"));
    EXPECT_EQ(editor().MemoWorkNote->toPlainText(), QStringLiteral("联调 ' or '1'='1"));
}

// The Enter that saves puts no line break into the note, wherever the reload
// left the caret, so saving again stores the same text.
TEST_F(WorkEditorTest, TheEnterThatSavesLeavesTheNoteAsTyped) {
    openProject();
    moveTo(QStringLiteral("W2"));
    editor().MemoWorkNote->setFocus();
    // With the caret at the end, a Return that went into the text would land right after ABC.
    editor().MemoWorkNote->moveCursor(QTextCursor::End);
    type(editor().MemoWorkNote, QStringLiteral("ABC"));
    // The second round saves from the text the first reload left, and must store the same note.
    for (int i = 0; i < 2; ++i) {
        dialogs.answer(true);
        QTest::keyClick(editor().MemoWorkNote, Qt::Key_Return);
        EXPECT_EQ(editor().MemoWorkNote->toPlainText(), QStringLiteral("测试ABC"));
        EXPECT_EQ(stored("my_work", "W2", "note").toString(), QStringLiteral("测试ABC"));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(WorkEditorTest, AnotherPersonsRowIsNeitherShownForEditingNorStored) {
    openProject();
    moveTo(QStringLiteral("W1"));
    // The edit panel stays hidden for another person's row.
    EXPECT_FALSE(controls().PanelEdit->isVisible());
    editor().MemoWorkNote->setPlainText(QStringLiteral("改写别人的记录"));
    // Calling the save directly goes past the hidden panel, so the refusal here comes from the
    // save itself.
    editor().SaveWorkRecord();
    EXPECT_EQ(messages(), QStringList{"保存失败！非管理员用户只能修改本人的工作记录。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(stored("my_work", "W1", "note").toString(), QStringLiteral("写代码"));
    EXPECT_EQ(stored("my_work", "W1", "person").toString(), QStringLiteral("张三"));
}

TEST_F(WorkEditorTest, TheDateCaptionSetsToday) {
    openProject();
    moveTo(QStringLiteral("W2"));
    QTest::mouseClick(editor().LblWorkAtDate, Qt::LeftButton);
    EXPECT_EQ(editor().ComboCalendarWorkAtDate->CalendarDate(), QDate::currentDate());
}

TEST_F(WorkEditorTest, TheNoteHoldsAtMost255Characters) {
    openProject();
    moveTo(QStringLiteral("W2"));
    // Of 300 characters set at once, only the first 255 are kept.
    editor().MemoWorkNote->setPlainText(QString(300, QChar(u'记')));
    EXPECT_EQ(editor().MemoWorkNote->toPlainText().size(), 255);
}

} // namespace
