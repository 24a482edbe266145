/*
 * Builds the record commands' dialogs from a fixed-border design, applies a shared style sheet to
 * the background panel, and runs FormShow when code shows the dialog.
 */
#include "records/record_dialog.h"

#include "core/error_report.h"

#include <QShowEvent>
#include <QWidget>

namespace records {

namespace {

// Only the caption, the dialog border, the normal state and the panel size are set; every other
// design field keeps its default.
platform::NeoFormDesign dialogDesign(const QString& caption, const QSize& panelSize) {
    platform::NeoFormDesign design;
    design.caption = caption;
    design.borderStyle = platform::bsDialog;
    design.windowState = platform::wsNormal;
    design.panelSize = panelSize;
    return design;
}

// Bordered edits and lists, flat buttons.
void styleDialogPanel(QWidget* panel) {
    // Set on the panel, the sheet styles the edits, lists and buttons placed inside it.
    panel->setStyleSheet(QStringLiteral(
        "QComboBox, QLineEdit { border: 1px solid #8aa6c4; padding: 2px 4px; background: white; }"
        "QComboBox::item:selected { background: palette(highlight); "
        "color: palette(highlighted-text); }"
        "QPushButton, QToolButton { border: 1px solid #6f8fb3; background: #f3f7fb; "
        "padding: 4px 14px; }"
        "QPushButton:hover, QToolButton:hover { background: #dceaf7; }"
        "QPushButton:pressed, QToolButton:pressed { background: #c4d8ee; }"));
}

} // namespace

RecordDialog::RecordDialog(const QString& caption, const QSize& panelSize, QWidget* owner)
    : TwkmNeoForm(dialogDesign(caption, panelSize), owner) {
    styleDialogPanel(PanelBkGnd);
}

// The base handling runs first, so FormShow sees a dialog that is already shown; any error it
// raises goes to core::reportErrors with this dialog.
void RecordDialog::showEvent(QShowEvent* event) {
    TwkmNeoForm::showEvent(event);
    // A window restored by the window system is not shown anew.
    if (!event->spontaneous())
        core::reportErrors(this, [this] { FormShow(); });
}

} // namespace records
