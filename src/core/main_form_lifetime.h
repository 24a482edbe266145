#pragma once

#include <QString>

class QWidget;

namespace core {

class ContentViews;
class EventHandlerGuard;
class RecordHooks;
class TreeLoading;
class UserSettings;
class Workspace;
struct MainControls;

// How the main window opens, shows and closes, step by step.
class MainFormLifetime {
public:
    MainFormLifetime(Workspace& workspace, QWidget& window, const MainControls& controls,
                     TreeLoading& treeLoading, ContentViews& contentViews,
                     UserSettings& userSettings, EventHandlerGuard& guard, RecordHooks& records);

    // Connects to the data file and fills the window; throws on any failure,
    // a failing first view included.
    void Open(const QString& dataFilePath);
    // Runs at every show, also at a restore from the tray; what a restore
    // must not undo (settings changed since, a pending cut) runs only at the
    // first show.
    void FormShow();
    // False when the user answers No to the quit question.
    bool FormCloseQuery();
    // The close steps, the pending text first, so that a settings file that
    // fails or makes the write wait cannot cost it. A body that cannot be
    // saved is reported and false keeps the window open, whole, so no text is
    // lost. Settings that cannot be written are reported and the close goes
    // on, so a broken settings file never keeps the program open.
    bool FormClose();
    // The close at the end of the desktop session, once the message loop has
    // ended: the close steps without the question, whatever fails, since the
    // program ends after them. Nothing when the window was never shown or has
    // already closed.
    void EndSession();

private:
    // The close steps after the pending text.
    void CloseAfterContent();
    void ShowTodayOnCalendar();
    void CreateClipboardLists();
    void ReleaseClipboardLists();

    Workspace& m_workspace;
    QWidget& m_window;
    const MainControls& m_controls;
    TreeLoading& m_treeLoading;
    ContentViews& m_contentViews;
    UserSettings& m_userSettings;
    EventHandlerGuard& m_guard;
    RecordHooks& m_records;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace core
