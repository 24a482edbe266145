/*
 * Tests the folder note dialog on a window filled with sample data whose FD1 row carries a note
 * containing quotes. SetUp reaches the folder in TreeCorvel by its caption path; each test builds
 * a TFormNote on it, types through key clicks and input-method commits, closes by BtnBack or
 * close(), and compares the note read back from my_doct by storedNote. The save question is
 * answered through the fixture's scripted dialogs.
 */
#include "core/command_states.h"
#include "core/form_note.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace core;
using platform::widgets::TreeNode;

namespace {

// The quotes and condition text check that the note is bound as a value and comes back unchanged.
const QString kOldNote = QStringLiteral("旧备注 ' or '1'='1");
const QString kQuestion = QStringLiteral("是否保存所作修改？");

class FormNoteTest : public FilledWindowFixture {
protected:
    void SetUp() override {
        // The old note is written with a bound parameter after the sample data is filled, and the
        // window opens under the sample creator's name.
        openFilled(
            [](platform::db::Connection& c) {
                fillSampleData(c);
                c.execute(QStringLiteral("update my_doct set note=? where id='FD1'"), {kOldNote});
            },
            QStringLiteral("张三"));
        // The folder is reached by its caption path from the root; every test builds its note on
        // this node.
        folder =
            select(controls().TreeCorvel, {QStringLiteral("资料管理－上传日历"),
                                           QStringLiteral("资料管理"), QStringLiteral("设计文档")});
        ASSERT_TRUE(folder);
    }

    QString storedNote() {
        return workspace()
            .ADOConnection.scalar(QStringLiteral("select note from my_doct where id='FD1'"))
            .toString();
    }

    // Types at the end of the note as a person would: Chinese arrives as the
    // input method commits it, the rest as keys.
    static void typeInto(TFormNote& note, const QString& text) {
        // Focus and an end cursor make each character append. ASCII arrives as key clicks;
        // anything else is sent as a committed input-method event, since a key click carries only
        // a char.
        note.DBMemoNote->setFocus();
        note.DBMemoNote->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(note.DBMemoNote, char(c.unicode()));
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(note.DBMemoNote, &commit);
        }
    }

    TreeNode* folder = nullptr;
};

TEST_F(FormNoteTest, ShowsTheFoldersNoteUnderItsName) {
    TFormNote note(workspace(), *folder, &form());
    note.show();
    EXPECT_EQ(note.LabelCaption->text(), QStringLiteral("【设计文档】备注说明"));
    EXPECT_EQ(note.DBMemoNote->toPlainText(), kOldNote);
    EXPECT_EQ(note.BtnBack->text(), QStringLiteral("返回"));
    EXPECT_FALSE(note.DBMemoNote->accessibleName().isEmpty());
}

TEST_F(FormNoteTest, ClosingWithoutTypingAsksNothingAndWritesNothing) {
    TFormNote note(workspace(), *folder, &form());
    note.show();
    QTest::mouseClick(note.BtnBack, Qt::LeftButton);
    EXPECT_FALSE(note.isVisible());
    EXPECT_FALSE(note.modified());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(storedNote(), kOldNote);
}

TEST_F(FormNoteTest, TypingThenNoKeepsTheStoredNote) {
    TFormNote note(workspace(), *folder, &form());
    note.show();
    typeInto(note, QStringLiteral("，补充"));
    EXPECT_TRUE(note.modified());
    dialogs.answer(false);
    QTest::mouseClick(note.BtnBack, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, kQuestion);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked[0].icon, platform::ui::Icon::Warning);
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(storedNote(), kOldNote);
}

TEST_F(FormNoteTest, TypingThenYesStoresTheNoteForTheNextOpening) {
    {
        TFormNote note(workspace(), *folder, &form());
        note.show();
        // The added quote checks that saving binds the text, and the second opening reads the
        // saved note back.
        typeInto(note, QStringLiteral("，补充'说明"));
        dialogs.answer(true);
        note.close();
        EXPECT_FALSE(note.isVisible());
    }
    EXPECT_EQ(storedNote(), kOldNote + QStringLiteral("，补充'说明"));
    TFormNote again(workspace(), *folder, &form());
    EXPECT_EQ(again.DBMemoNote->toPlainText(), kOldNote + QStringLiteral("，补充'说明"));
}

// The note opens modally inside trigger(), so the zero timer runs within its loop: it checks
// modality, types and clicks back. One Yes saves; afterwards the status line ends with the creator
// and the new note and no TFormNote child remains.
TEST_F(FormNoteTest, TheFolderPropertiesCommandOpensItModallyThenRewritesTheStatusLine) {
    QTimer::singleShot(0, &form(), [this] {
        auto* note = form().findChild<TFormNote*>();
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isModal());
        typeInto(*note, QStringLiteral("，已归档"));
        QTest::mouseClick(note->BtnBack, Qt::LeftButton);
    });
    dialogs.answer(true);
    form().commandStates().PopupMenuPopup({MenuSurface::TreeCorvel});
    controls().item(PopupItem::FolderPropertise)->trigger();
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(storedNote(), kOldNote + QStringLiteral("，已归档"));
    EXPECT_TRUE(statusText().endsWith(QStringLiteral("创建人：张三  ") + kOldNote +
                                      QStringLiteral("，已归档")));
    EXPECT_FALSE(form().findChild<TFormNote*>());
}

} // namespace
