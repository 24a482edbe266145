#pragma once

#include "records/record_editor.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace controls {
class TDefineEdit;
}

namespace core {
class StatusLine;
class Workspace;
} // namespace core

namespace records {

// The stored-file editor: the file's source and author, which its uploader
// keeps, and the user's own score and remark on it.
class FileReviewEditor final : public RecordEditor {
public:
    FileReviewEditor(core::Workspace& workspace, QWidget& window, QWidget* panel,
                     core::StatusLine& statusLine);

    controls::TDefineEdit* EditFileFileS;
    controls::TDefineEdit* EditFileSuser;
    controls::TDefineEdit* EditFileScore;
    QLabel* LblFileRemark;
    QPlainTextEdit* MemoFileRemark;

    void Show() override { ShowFileRecord(); }
    void Save() override { SaveFileRecord(); }
    QList<QWidget*> SavingFields() const override;

    void ShowFileRecord();
    void SaveFileRecord();

private:
    void LoadFields();
    // Stores the review the editor holds; false when it was refused.
    bool SaveReview(double score);

    core::Workspace& m_workspace;
    QWidget& m_window;
    core::StatusLine& m_statusLine;
};

} // namespace records
