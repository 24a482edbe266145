/*
 * Tests the file review editor, where a user's score and remark for an uploaded file are stored as
 * a row in my_reader tied to that file. A save creates, updates or refuses that row depending on
 * who is signed in and what was typed. The seed adds a friend and a file whose uploader is stored
 * in a different letter case than the login name. Each test opens the folder view, moves to a file
 * row, acts on the editor, saves, and checks the messages, the focus and the stored cells.
 * Parameterised suites cover non-finite score texts and which users may edit a file's source and
 * author.
 */
#include "controls/db_grid_ten.h"
#include "controls/define_edit.h"
#include "core/main_controls.h"
#include "core/record_ids.h"
#include "platform/db/connection.h"
#include "records/editing_panel.h"
#include "records/file_review_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"
#include "support/fixed_review_clock.h"
#include "support/sample_data.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace core;
using platform::db::Connection;

namespace {

const QStringList kFolder = {"资料管理－上传日历", "资料管理", "设计文档"};

// The sample files and one uploaded by "WANG", whom "Wang" logs in as.
void files(Connection& c) {
    fillSampleData(c);
    // The friend row and the file's uploader differ only in letter case, so the rights checked
    // later depend on matching the two regardless of case.
    c.execute("insert into my_friend (id,name,class) values ('F8','Wang','F')");
    c.execute("insert into my_docx (id,bb,filen,fileu,filet,sdate) values "
              "('X4','FD1','方案.ppt','WANG','TreeCorvel','2024-05-15')");
}

class FileReviewEditorTest : public EditorFixture {
protected:
    records::FileReviewEditor& editor() { return records().fileReviewEditor(); }

    void openFolder(const QString& user = QStringLiteral("tesmora")) {
        openFilled(files, user);
        select(controls().TreeCorvel, kFolder);
    }
    // Counts the review rows for a file id, with the id bound as a parameter.
    int reviewsOf(const QString& file) {
        return workspace()
            .ADOConnection
            .scalar(QStringLiteral("select count(*) from my_reader where bb=?"), {file})
            .toInt();
    }
};

// A file nobody reviewed, saved with the defaults the editor shows: there is
// no stored review to compare them with, so they become the user's review.
TEST_F(FileReviewEditorTest, SavingTheDefaultsStoresTheReview) {
    openFolder();
    moveTo(QStringLiteral("X4"));
    ASSERT_TRUE(controls().panel(EditPanel::File)->isVisible());
    EXPECT_EQ(editor().EditFileScore->text(), QStringLiteral("0"));
    EXPECT_EQ(editor().MemoFileRemark->toPlainText(), QStringLiteral("tesmora"));
    controls::DBGridTen* grid = controls().grid(RecordGrid::File);
    // Finds the reader-count column by its header text and reads the cell on the grid's current
    // row; if no such header exists, the test fails and an empty string is returned.
    const auto readersShown = [&] {
        const QAbstractItemModel& cells = *grid->model();
        for (int column = 0; column < cells.columnCount(); ++column)
            if (cells.headerData(column, Qt::Horizontal).toString() == QStringLiteral("评阅人数"))
                return cells.index(grid->currentIndex().row(), column).data().toString();
        ADD_FAILURE() << "no column 评阅人数";
        return QString();
    };
    // An unreviewed file shows an empty count, not 0.
    EXPECT_EQ(readersShown(), QString());

    // Answers yes to the question the modify button asks; the test then checks that it was a
    // yes/no question.
    dialogs.answer(true);
    QTest::mouseClick(records().editingPanel().BtnCorvelModify, Qt::LeftButton);
    ASSERT_FALSE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialogs.asked.first().kind, QStringLiteral("yesno"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    ASSERT_EQ(reviewsOf("X4"), 1);
    platform::db::Query review(workspace().ADOConnection);
    review.setSql("select * from my_reader where bb='X4'");
    review.open();
    EXPECT_EQ(review.field("reader").asString(), QStringLiteral("tesmora"));
    EXPECT_EQ(review.field("score").asFloat(), 0.0);
    EXPECT_EQ(review.field("remark").asString(), QStringLiteral("tesmora"));
    // After the save, the recordset still stands on the saved file.
    EXPECT_EQ(workspace().rsCorvel.field("id").asString(), QStringLiteral("X4"));
    EXPECT_EQ(readersShown(), QStringLiteral("1"));

    // Saved again unchanged, the review is found and nothing more is added.
    dialogs.answer(true);
    QTest::mouseClick(records().editingPanel().BtnCorvelModify, Qt::LeftButton);
    // The second save finds the stored review and adds no new row.
    EXPECT_EQ(reviewsOf("X4"), 1);
}

TEST_F(FileReviewEditorTest, AReviewWhoseSecondIsTakenIsSavedUnderTheNextFreeOne) {
    // Reviews of another file, written in the seconds this one is saved in.
    const QString user = QStringLiteral("O'Neil 赵");
    // reviewId combines a user and a time. Ids for the ten seconds starting now are already taken
    // by reviews of another file, so the save must step past all ten and use the id for now plus
    // ten seconds.
    const QDateTime now = QDateTime::currentDateTime();
    const FixedReviewClock clock(now);
    QStringList taken;
    for (int s = 0; s < 10; ++s)
        taken << core::reviewId(user, now.addSecs(s));
    openFilled(
        [&](Connection& c) {
            files(c);
            // The blocking rows belong to X2, so the reviews of X1 are not affected by them.
            for (const QString& id : taken)
                c.execute("insert into my_reader (id,bb,reader) values (?,'X2',?)", {id, user});
        },
        user);
    select(controls().TreeCorvel, kFolder);
    moveTo(QStringLiteral("X1"));
    editor().EditFileScore->setFocus();
    editor().EditFileScore->selectAll();
    QTest::keyClicks(editor().EditFileScore, QStringLiteral("4"));
    save();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    const QVariant id = workspace().ADOConnection.scalar(
        QStringLiteral("select id from my_reader where bb='X1' and reader=?"), {user});
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(id.toString(), core::reviewId(user, now.addSecs(10)));
    // X1 starts with two reviews, as the refused-save test also expects, so the new review makes
    // three.
    EXPECT_EQ(reviewsOf("X1"), 3);
}

TEST_F(FileReviewEditorTest, AGivenScoreBecomesTheUsersReview) {
    openFolder();
    moveTo(QStringLiteral("X1"));
    editor().EditFileScore->setFocus();
    editor().EditFileScore->selectAll();
    QTest::keyClicks(editor().EditFileScore, QStringLiteral("-1.5"));
    editor().MemoFileRemark->setPlainText(QStringLiteral("还需修改 ' or '1'='1"));
    dialogs.answer(true);
    // Return in the score edit saves after the yes answer queued above.
    QTest::keyClick(editor().EditFileScore, Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(reviewsOf("X1"), 3);
    platform::db::Query review(workspace().ADOConnection);
    review.setSql("select * from my_reader where bb='X1' and reader='tesmora'");
    review.open();
    ASSERT_EQ(review.recordCount(), 1);
    // The id must be the reader's login followed by a time written as year-month-day
    // hour:minute:second.
    EXPECT_TRUE(QRegularExpression("^tesmora\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(review.field("id").asString())
                    .hasMatch())
        << review.field("id").asString().toStdString();
    EXPECT_EQ(review.field("score").asFloat(), -1.5);
    EXPECT_EQ(review.field("remark").asString(), QStringLiteral("还需修改 ' or '1'='1"));
    EXPECT_TRUE(review.field("atdate").asDateTime().isValid());
    // The grid follows on the same row.
    EXPECT_EQ(workspace().rsCorvel.field("id").asString(), QStringLiteral("X1"));
    // The grid's row, read again, shows the new reader count and score.
    EXPECT_EQ(workspace().rsCorvel.field("sumreader").asInteger(), 3);
    EXPECT_EQ(workspace().rsCorvel.field("score").asFloat(), -1.5);
}

TEST_F(FileReviewEditorTest, AScoreThatIsNoNumberStoresNothing) {
    openFolder();
    moveTo(QStringLiteral("X1"));
    editor().EditFileFileS->setText(QStringLiteral("外部来源"));
    editor().EditFileScore->setText(QStringLiteral("abc"));
    editor().MemoFileRemark->setFocus();
    save();
    // The refusal stops the whole save: the source text typed earlier is not stored, and no review
    // is added.
    EXPECT_EQ(messages(), QStringList{"保存失败！输入的评分不符合数值型格式。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(form().focusWidget(), editor().EditFileScore);
    EXPECT_EQ(reviewsOf("X1"), 2);
    EXPECT_TRUE(stored("my_docx", "X1", "files").toString().isEmpty());
}

// Each parameter is a score text that reads as infinite or not-a-number and must be refused like
// any other non-number.
class EndlessScoreTest : public FileReviewEditorTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(EndlessScoreTest, IsNoNumber) {
    openFolder(QStringLiteral("李四"));
    moveTo(QStringLiteral("X1"));
    editor().EditFileScore->setText(QString::fromLatin1(GetParam()));
    save();
    EXPECT_EQ(messages(), QStringList{"保存失败！输入的评分不符合数值型格式。"});
    EXPECT_EQ(form().focusWidget(), editor().EditFileScore);
    // The reviewer's existing review keeps its score of 4.
    EXPECT_EQ(stored("my_reader", "R1", "score").toDouble(), 4.0);
}

// 1e999 and -1e999 lie beyond a double's range of about 1.8e308, so they parse only as infinities.
INSTANTIATE_TEST_SUITE_P(Scores, EndlessScoreTest,
                         ::testing::Values("inf", "-inf", "+INF", "Inf", "nan", "NaN", "1e999",
                                           "-1e999", "infinity"));

// A score with more digits than a number's usual text shows comes back as
// the file holds it when only the remark changes.
TEST_F(FileReviewEditorTest, AnUntouchedScoreIsStoredBackExactly) {
    // More digits than a double holds; the literal rounds to the nearest double, and the
    // comparison is exact. QString::number's default six significant digits would give 3.14159 and
    // fail.
    const double score = 3.14159265358979323;
    openFilled(
        [score](Connection& c) {
            files(c);
            c.execute("update my_reader set score=? where id='R1'", {score});
        },
        QStringLiteral("李四"));
    select(controls().TreeCorvel, kFolder);
    moveTo(QStringLiteral("X1"));
    editor().MemoFileRemark->setPlainText(QStringLiteral("只改评语 ' or '1'='1"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_reader", "R1", "remark").toString(),
              QStringLiteral("只改评语 ' or '1'='1"));
    EXPECT_EQ(stored("my_reader", "R1", "score").toDouble(), score);
}

TEST_F(FileReviewEditorTest, AReviewerChangesHisOwnReview) {
    openFolder(QStringLiteral("李四"));
    moveTo(QStringLiteral("X1"));
    EXPECT_EQ(editor().EditFileScore->text(), QStringLiteral("4"));
    EXPECT_EQ(editor().MemoFileRemark->toPlainText(), QStringLiteral("不错"));
    editor().EditFileScore->setText(QStringLiteral("4.5"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(reviewsOf("X1"), 2);
    EXPECT_EQ(stored("my_reader", "R1", "score").toDouble(), 4.5);
    // Only the score changes: the remark keeps its earlier text and the date moves away from the
    // seeded one.
    EXPECT_EQ(stored("my_reader", "R1", "remark").toString(), QStringLiteral("不错"));
    EXPECT_NE(stored("my_reader", "R1", "atdate").toString(), QStringLiteral("2024-05-15"));
}

TEST_F(FileReviewEditorTest, OnlyOnesOwnReviewChangesInTheReviewList) {
    openFilled(files);
    // Selecting the file node lists its reviews, and moveTo finds a row by its reader column
    // instead of its id.
    select(controls().TreeCorvel, QStringList(kFolder) << QStringLiteral("需求.doc"));
    moveTo(QStringLiteral("李四"), QStringLiteral("reader"));
    ASSERT_TRUE(controls().PanelEdit->isVisible());
    EXPECT_EQ(editor().EditFileScore->text(), QStringLiteral("4"));
    editor().EditFileScore->setText(QStringLiteral("1"));
    save();
    EXPECT_EQ(messages(), QStringList{"保存失败！只允许更改自己的评分和评语。"});
    // After the refusal, the editor shows the stored review again instead of the rejected value.
    EXPECT_EQ(editor().EditFileScore->text(), QStringLiteral("4")) << "the review shows again";
    EXPECT_EQ(stored("my_reader", "R1", "score").toDouble(), 4.0);

    dialogs.asked.clear();
    save();
    // With the review shown again and nothing changed, the second save only reads the row again
    // and asks nothing.
    EXPECT_TRUE(messages().isEmpty()) << "unchanged, it only re-reads";
    EXPECT_EQ(workspace().rsCorvel.field("reader").asString(), QStringLiteral("李四"));
}

// One case: the login, the file to stand on, and whether that login may change the file's source
// and author.
struct Uploader {
    friend void PrintTo(const Uploader& u, std::ostream* out) { *out << u.user << " " << u.file; }
    const char* user;
    const char* file;
    bool mayEdit;
};

class FileSourceRightTest : public FileReviewEditorTest,
                            public ::testing::WithParamInterface<Uploader> {};

TEST_P(FileSourceRightTest, SourceAndAuthorAreTheUploaders) {
    const Uploader& u = GetParam();
    openFolder(QString::fromUtf8(u.user));
    moveTo(QString::fromLatin1(u.file));
    EXPECT_EQ(editor().EditFileFileS->isEnabled(), u.mayEdit);
    EXPECT_EQ(editor().EditFileSuser->isEnabled(), u.mayEdit);
    // Text is set even when the edits are disabled, so the stored cells show whether the save
    // itself honours the right.
    editor().EditFileFileS->setText(QStringLiteral("来源 ' or '1'='1"));
    editor().EditFileSuser->setText(QStringLiteral("作者甲"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_docx", u.file, "files").toString(),
              u.mayEdit ? QStringLiteral("来源 ' or '1'='1") : QString());
    EXPECT_EQ(stored("my_docx", u.file, "suser").toString(),
              u.mayEdit ? QStringLiteral("作者甲") : QString());
}

// The last two cases use the same login: it may edit the file stored under its upper-case name,
// but not a file uploaded by someone else.
INSTANTIATE_TEST_SUITE_P(Users, FileSourceRightTest,
                         ::testing::Values(Uploader{"tesmora", "X1", true},
                                           Uploader{"张三", "X1", true},
                                           Uploader{"李四", "X1", false},
                                           Uploader{"Wang", "X4", true},
                                           Uploader{"Wang", "X1", false}));

} // namespace
