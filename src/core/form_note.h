#pragma once

#include "platform/db/query.h"
#include "platform/neo_form.h"

class QPlainTextEdit;
class QPushButton;

namespace platform::widgets {
class TreeNode;
}

namespace core {

class Workspace;

// The note of a document folder: shown for editing and, when it was
// changed, stored on closing once the user agrees.
class TFormNote : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    // The dialog of `folder`, a folder node of the information-management
    // tree, over the main window `owner`.
    TFormNote(Workspace& workspace, platform::widgets::TreeNode& folder, QWidget* owner);

    QPlainTextEdit* DBMemoNote;
    QPushButton* BtnBack;

    void BtnBackClick();
    // Whether the note has been edited since the dialog opened.
    bool modified() const { return FModified; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QString& key);
    void DBMemoNoteChange();
    void rsNoteAfterEdit();
    void FormClose();

    platform::db::Query rsNote;
    bool FModified = false;
};

} // namespace core
