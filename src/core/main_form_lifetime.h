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
    // Runs at every show, also at a restore from the tray.
    void FormShow();
    // False when the user answers No to the quit question.
    bool FormCloseQuery();
    // The close steps; false when the settings or the pending rich text
    // could not be written, which has been reported and keeps the window open.
    bool FormClose();

private:
    Workspace& workspace();

    void ShowTodayOnCalendar();
    void SetFilterDateToday();
    void LoadTrees();
    void ActivateCorvelSection();
    void WriteUserSettings();
    void SaveGridWidths();
    bool SavePendingRichText();
    void ReleaseClipboardLists();

    TFormMain& m_form;
};

} // namespace core
