#pragma once

#include <QString>

namespace core {

class TFormMain;
class Workspace;

// How the main window opens, shows and closes, step by step. The steps that
// belong to the calendar, trees, section bar, settings, grids and rich text
// are the hooks below, in their place in the order.
class MainFormLifetime {
public:
    explicit MainFormLifetime(TFormMain& form);

    // Connects to the data file and fills the window; throws on any failure.
    void Open(const QString& dataFilePath);
    // Runs at every show, also at a restore from the tray; what a restore
    // must not undo (settings changed since, a pending cut) runs only at the
    // first show.
    void FormShow();
    // False when the user answers No to the quit question.
    bool FormCloseQuery();
    // The close steps. Settings that cannot be written are reported and the
    // close goes on, so a broken settings file never keeps the program open;
    // a body that cannot be saved is reported and false keeps the window
    // open, so no text is lost.
    bool FormClose();
    // Saves the editor's pending body; also run before the section changes.
    // False when the save failed, which has been reported.
    bool SavePendingRichText();

private:
    Workspace& workspace();

    void ShowTodayOnCalendar();
    void SetFilterDateToday();
    void LoadTrees();
    void ActivateCorvelSection();
    void WriteUserSettings();
    void SaveGridWidths();
    void ReleaseClipboardLists();

    TFormMain& m_form;
    bool m_shown = false;
};

} // namespace core
