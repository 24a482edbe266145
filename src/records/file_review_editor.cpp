/*
 * Edits a stored file's row in rsCorvel and the current user's review of it in rsReader.
 * LoadFields fills the edits from the current row and opens the matching review. It enables source
 * and author only for an administrator or the file's uploader. Saving parses the score first, then
 * writes any changed source and author into the file row and stores the review. Finally it
 * requeries the file rows and returns to the same file and reader.
 */
#include "records/file_review_editor.h"

#include "controls/define_edit.h"
#include "core/account_name.h"
#include "core/file_reviews.h"
#include "core/status_line.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/query.h"
#include "platform/locale.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

namespace records {

namespace {

const QString kBadScore = QStringLiteral("保存失败！输入的评分不符合数值型格式。");
const QString kOthersReview = QStringLiteral("保存失败！只允许更改自己的评分和评语。");

// The stored score with every digit it needs to be read back as the same
// number, so that saving only a new remark keeps the score.
QString scoreText(const platform::db::Field& score) {
    // Example: a stored double 0.1 gives the text 0.1, the shortest text that reads back as the
    // same double. A value of any other type goes by the field's own string.
    const QVariant value = score.value();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return score.asString();
}

} // namespace

FileReviewEditor::FileReviewEditor(core::Workspace& workspace, QWidget& window, QWidget* panel,
                                   core::StatusLine& statusLine)
    : m_workspace(workspace), m_window(window), m_statusLine(statusLine) {
    EditorLayout layout(panel);
    // Column 0 holds the three edits, one per row. The remark memo starts at field column 1, spans
    // two field columns and covers all rows.
    EditFileFileS = layout.addEdit("EditFileFileS", "文件来源", 0, 0);
    EditFileSuser = layout.addEdit("EditFileSuser", "作者", 1, 0);
    EditFileScore = layout.addEdit("EditFileScore", "我的评分", 2, 0);
    MemoFileRemark = newMemo();
    LblFileRemark = layout.addCaptioned(MemoFileRemark, QStringLiteral("MemoFileRemark"),
                                        QStringLiteral("我的评语"), 0, 1, 2, EditorLayout::kRows);
}

QList<QWidget*> FileReviewEditor::SavingFields() const {
    return {EditFileScore, EditFileFileS, EditFileSuser, MemoFileRemark};
}

void FileReviewEditor::ShowFileRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // With no open or no current row, the fields keep what they showed. The status line is updated
    // either way.
    if (row.isActive() && !row.isEmpty())
        LoadFields();
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

void FileReviewEditor::LoadFields() {
    platform::db::Query& row = m_workspace.rsCorvel;
    const QString& user = m_workspace.LoginState.CurrentUser;
    EditFileSuser->setText(row.field(QStringLiteral("suser")).asString());
    EditFileFileS->setText(row.field(QStringLiteral("files")).asString());
    platform::db::Query& review = m_workspace.rsReader;
    // rsReader is reopened for this row's id and reader, so the score and remark shown belong to
    // this row.
    core::OpenFileReview(review, row.field(QStringLiteral("id")).asString(),
                         row.field(QStringLiteral("reader")).asString());
    // Without a review, the defaults are score 0 and the user's name as the remark. SaveReview
    // stores these as a new review.
    if (review.isEmpty()) {
        EditFileScore->setText(QStringLiteral("0"));
        MemoFileRemark->setPlainText(user);
    } else {
        EditFileScore->setText(scoreText(review.field(QStringLiteral("score"))));
        MemoFileRemark->setPlainText(review.field(QStringLiteral("remark")).asString());
    }
    // Source and author can be changed only by an administrator or by the account named in the
    // file's uploader column.
    const bool uploader = core::isAdministrator(user) ||
                          core::isAccountName(row.field(QStringLiteral("fileu")).asString(), user);
    EditFileFileS->setEnabled(uploader);
    EditFileSuser->setEnabled(uploader);
}

void FileReviewEditor::SaveFileRecord() {
    // A score that is no number, or no finite one, stores nothing at all.
    const std::optional<double> score =
        platform::finiteNumber(EditFileScore->text().trimmed(), QLocale());
    // When the score is refused, nothing is written: neither the review nor the source and author.
    if (!score) {
        showFailure(&m_window, kBadScore);
        EditFileScore->setFocus();
        return;
    }
    platform::db::Query& row = m_workspace.rsCorvel;
    // Disabled fields are not saved. The shown texts are first compared with the stored ones, and
    // saveText then writes only the fields changed since load.
    if (EditFileFileS->isEnabled() &&
        (row.field(QStringLiteral("suser")).asString() != EditFileSuser->text() ||
         row.field(QStringLiteral("files")).asString() != EditFileFileS->text())) {
        row.edit();
        saveText(row.field(QStringLiteral("suser")), EditFileSuser);
        saveText(row.field(QStringLiteral("files")), EditFileFileS);
        row.post();
    }
    // A refused review stops here, so the rows are not requeried.
    if (!SaveReview(*score))
        return;
    const QString id = row.field(QStringLiteral("id")).asString();
    const QString reader = row.field(QStringLiteral("reader")).asString();
    // The id and reader are kept before the requery, which reloads the rows to show the saved
    // values.
    row.requery();
    // The rows of one file's reviews share the file's id: back to this review's row.
    const int idColumn = row.fieldIndex(QStringLiteral("id"));
    const int readerColumn = row.fieldIndex(QStringLiteral("reader"));
    for (int i = 0; i < row.recordCount(); ++i)
        if (row.value(i, idColumn).toString() == id &&
            row.value(i, readerColumn).toString() == reader) {
            row.moveTo(i);
            break;
        }
}

bool FileReviewEditor::SaveReview(double score) {
    platform::db::Query& row = m_workspace.rsCorvel;
    platform::db::Query& review = m_workspace.rsReader;
    const QString& user = m_workspace.LoginState.CurrentUser;
    const QString shownScore = EditFileScore->text();
    const QString remark = MemoFileRemark->toPlainText();
    const QDateTime now = QDateTime::currentDateTime();
    if (review.isEmpty()) {
        // With no stored review there is nothing to compare with: the
        // defaults shown (0 and the user's name) are saved as the review.
        review.append();
        review.field(QStringLiteral("id"))
            .setString(core::NewReviewId(m_workspace.ADOConnection, user));
        review.field(QStringLiteral("bb")).setString(row.field(QStringLiteral("id")).asString());
        review.field(QStringLiteral("reader")).setString(user);
        review.field(QStringLiteral("score")).setFloat(score);
        review.field(QStringLiteral("remark")).setString(remark);
    } else {
        // Nothing is posted when neither field changed since load, or when the shown texts still
        // equal the stored ones. Example: a stored 2.5 edited to read 2.50 differs as text, so the
        // review is saved with a score of 2.5.
        if (!changedSinceLoad({EditFileScore, MemoFileRemark}) ||
            (scoreText(review.field(QStringLiteral("score"))) == shownScore &&
             review.field(QStringLiteral("remark")).asString() == remark))
            return true;
        // Only the review's own reader may change it. Anyone else gets a message, and the fields
        // are reloaded from the file.
        if (!core::isAccountName(review.field(QStringLiteral("reader")).asString(), user)) {
            showFailure(&m_window, kOthersReview);
            LoadFields();
            return false;
        }
        review.edit();
        // The score is written only if its edit changed, so saving just a new remark leaves the
        // stored score untouched.
        saveChanged(review.field(QStringLiteral("score")), {EditFileScore}, score);
        saveText(review.field(QStringLiteral("remark")), MemoFileRemark);
    }
    // A new review and a changed one both take the current time before posting.
    review.field(QStringLiteral("atdate")).setDateTime(now);
    review.post();
    return true;
}

} // namespace records
