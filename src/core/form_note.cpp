/*
 * Shows the note of one document folder in a small dialog where it can be edited, and stores it
 * when the dialog closes. The constructor builds the panel, the memo and the back button, then
 * FormCreate loads the folder's row and fills the memo. The first change to the text puts the
 * query into edit state and sets FModified. Closing, by the back button or the window, runs
 * FormClose inside reportErrors; if the note was changed, it asks whether to save, then either
 * posts the memo text or cancels the edit.
 */
#include "core/form_note.h"

#include "controls/cjk_font.h"
#include "core/error_report.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/tree_node.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

namespace {

// FormCreate fills %1 with the folder's data text after it passes through sqlText.
const QString kSelectNote = QStringLiteral("Select id,note From my_doct Where id=%1");
const QString kNoteField = QStringLiteral("note");
const QString kSaveQuestion = QStringLiteral("是否保存所作修改？");

// The caption puts the folder's text in brackets. The 630x292 panel holds the memo (x 2 to 627)
// and the back button (bottom-right corner at 626, 286).
platform::NeoFormDesign noteDesign(const QString& folderText) {
    platform::NeoFormDesign design;
    design.caption = QStringLiteral("【") + folderText + QStringLiteral("】备注说明");
    design.borderStyle = platform::bsDialog;
    design.borderIcons = platform::biSystemMenu;
    design.windowState = platform::wsNormal;
    design.panelSize = QSize(630, 292);
    return design;
}

} // namespace

TFormNote::TFormNote(Workspace& workspace, platform::widgets::TreeNode& folder, QWidget* owner)
    : TwkmNeoForm(noteDesign(folder.text()), owner), rsNote(workspace.ADOConnection) {
    PanelBkGnd->setAutoFillBackground(true);
    QPalette silver = PanelBkGnd->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    PanelBkGnd->setPalette(silver);

    DBMemoNote = new QPlainTextEdit(PanelBkGnd);
    DBMemoNote->setObjectName(QStringLiteral("DBMemoNote"));
    DBMemoNote->setAccessibleName(QStringLiteral("备注说明"));
    DBMemoNote->setFrameShape(QFrame::NoFrame);
    DBMemoNote->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    DBMemoNote->setGeometry(2, 8, 625, 247);

    BtnBack = new QPushButton(QStringLiteral("返回"), PanelBkGnd);
    BtnBack->setObjectName(QStringLiteral("BtnBack"));
    BtnBack->setFlat(true);
    BtnBack->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    BtnBack->setStyleSheet(QStringLiteral("QPushButton { background: green; border: 1px solid "
                                          "green; color: %1; }")
                               .arg(palette().color(QPalette::ToolTipBase).name()));
    BtnBack->setGeometry(539, 259, 87, 27);
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBackClick(); });

    // This call must come after the widgets are built, because FormCreate fills DBMemoNote.
    FormCreate(folder.dataText());
}

void TFormNote::FormCreate(const QString& key) {
    rsNote.setSql(kSelectNote.arg(platform::db::sqlText(key)));
    rsNote.open();
    // Without its row the folder has no note to change.
    DBMemoNote->setReadOnly(rsNote.isEmpty());
    if (!rsNote.isEmpty())
        DBMemoNote->setPlainText(rsNote.field(kNoteField).asString());
    // The handler is connected only after the stored text is set, so loading the note never counts
    // as a change.
    connect(DBMemoNote, &QPlainTextEdit::textChanged, this, [this] { DBMemoNoteChange(); });
}

void TFormNote::DBMemoNoteChange() {
    // Only the first change finds the row in browse state and switches it to edit; later
    // keystrokes find it already editing and return.
    if (rsNote.state() != platform::db::Query::State::Browse)
        return;
    rsNote.edit();
    rsNoteAfterEdit();
}

void TFormNote::rsNoteAfterEdit() {
    FModified = true;
}

void TFormNote::BtnBackClick() {
    close();
}

void TFormNote::showEvent(QShowEvent* event) {
    TwkmNeoForm::showEvent(event);
    // Centres the dialog over its owner. An owner at (100,100) sized 1000x800 has centre
    // (599,499); with a rect centre of (314,145) the dialog moves to (285,354).
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
}

void TFormNote::FormClose() {
    if (!FModified)
        return;
    if (!platform::ui::Dialogs::askYesNo(this, kSaveQuestion, true, platform::ui::Dialogs::kCaption,
                                         platform::ui::Icon::Warning)) {
        // Declining drops the pending edit, and the dialog still closes.
        rsNote.cancel();
        return;
    }
    // The row may be back in browse state, so it is put into edit again before the field is
    // written.
    if (rsNote.state() == platform::db::Query::State::Browse)
        rsNote.edit();
    rsNote.field(kNoteField).setString(DBMemoNote->toPlainText());
    rsNote.post();
}

void TFormNote::closeEvent(QCloseEvent* event) {
    // A note that could not be stored keeps the dialog open with its text.
    if (reportErrors(this, [this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

} // namespace core
