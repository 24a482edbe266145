/*
 * Scripts the bullets-and-numbering dialog through whenModal. Each function queues an action that
 * runs inside the dialog's modal loop, so it must be called before the command that opens the
 * dialog. The kind is picked with a mouse click, and the dialog is left with a key sent to the
 * focused control, as a person's key would go.
 */
#include "support/list_dialog.h"

#include "platform/richtext/bullets_numbering_dialog.h"
#include "support/modal_window.h"

#include <QAbstractButton>
#include <QSpinBox>
#include <QTest>

using platform::richtext::BulletsNumberingDialog;
using platform::richtext::ListKind;

namespace {

void pick(BulletsNumberingDialog& dialog, ListKind kind) {
    QAbstractButton* button = dialog.kindButton(kind);
    // An ASSERT here returns from pick only; the caller goes on.
    ASSERT_NE(button, nullptr);
    // On its round mark: a row-wide button takes clicks on its mark and text only.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    ASSERT_TRUE(button->isChecked());
}

// Where a key goes: the control with the focus.
QWidget* focused(BulletsNumberingDialog& dialog) {
    QWidget* w = QApplication::focusWidget();
    // When no control inside the dialog has the focus, the key goes to the dialog itself.
    return w && dialog.isAncestorOf(w) ? w : &dialog;
}

} // namespace

void answerListDialog(ListKind kind, int level) {
    whenModal<BulletsNumberingDialog>([kind, level](BulletsNumberingDialog& dialog) {
        pick(dialog, kind);
        QSpinBox* box = dialog.levelBox();
        // A disabled level box is left alone, and `level` is ignored.
        if (box->isEnabled()) {
            box->setFocus();
            box->selectAll();
            // Selecting all first makes the typed text replace the old value. Level counts from 0
            // and the box from 1, so level 2 is typed as "3".
            QTest::keyClicks(box, QString::number(level + 1));
        }
        QTest::keyClick(focused(dialog), Qt::Key_Return);
    });
}

void escapeListDialog(ListKind kind) {
    whenModal<BulletsNumberingDialog>([kind](BulletsNumberingDialog& dialog) {
        pick(dialog, kind);
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
}

void acceptListDialog(ListKind* shown, int* level) {
    whenModal<BulletsNumberingDialog>([shown, level](BulletsNumberingDialog& dialog) {
        *shown = dialog.kind();
        *level = dialog.level();
        QTest::keyClick(focused(dialog), Qt::Key_Return);
    });
}
