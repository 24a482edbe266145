#pragma once

#include <QString>

class QWidget;

#include <memory>

class QObject;
class QPrinter;

namespace platform::richtext {
class RichEditActions;
}
namespace platform::widgets {
class TreeNode;
}

namespace core {

class ContentSearch;
class FormatBar;
class Workspace;
struct CalendarControls;
struct ContextMenuControls;
struct DocumentControls;
struct MainMenuControls;
struct NavigatorControls;

// The rich-text views of the diary and document trees: a node's body is
// loaded into the editor when it is selected and stored back before the
// selection, the section or the window is left, or by the save button.
class ContentViews {
public:
    using TreeNode = platform::widgets::TreeNode;

    static inline const QString kTemplateFile = QStringLiteral("stencil.kvx");
    static inline const QString kContentField = QStringLiteral("Content");

    ContentViews(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                 const NavigatorControls& navigator, const DocumentControls& document,
                 const CalendarControls& calendar, const ContextMenuControls& popup);
    ~ContentViews();

    FormatBar& formatBar() { return *m_formatBar; }
    ContentSearch& search() { return *m_search; }
    platform::richtext::RichEditActions& actions() { return *m_actions; }

    // Stores the editor's body into "Content" of the row in rsContent when
    // the editor holds a change. An engine failure is reported to the user
    // and false returned; the editor then still holds its change.
    bool SaveContent();
    // The same for callers that report failures themselves: an engine
    // failure is thrown.
    void StoreContent();
    // Loads "Content" of the row in rsContent into the editor. A body that
    // cannot be read is reported and shown read-only, so it is never saved
    // over.
    void LoadContent();
    // The view of a diary year, month, day or note, or of a document.
    void ShowContentView(QObject* sender, TreeNode* node);
    // No node to show: the editor is empty and takes no typing, which no
    // save could store.
    void ShowNoContent();
    // Before TreeDiary or TreeArticle moves its selection: the pending body
    // is stored first; when that fails the selection stays, so nothing is lost.
    void TreeChanging(QObject* sender, TreeNode* node, bool& allowChange);
    void BtnSaveClick();

    // A new body from the template file: its first line replaced by
    // `firstLine`, the whole body in "微软雅黑". The editor holds a change.
    void SeedTemplate(const QString& firstLine, QObject* sender);
    // A new body from the template file followed by `text` (lines ended by
    // CR LF), the whole body in "微软雅黑". The editor holds a change.
    void SeedTemplateWithText(const QString& text, QObject* sender);
    // Stores the editor's body into "Content" of the row in rsContent and
    // clears the editor's change.
    void StoreBody();

    // The editor's document on `printer`; the number of pages printed, 0
    // when nothing was printed, and then `error` says why.
    int PrintContent(QPrinter& printer, QString* error = nullptr);

    // True while the editor shows a body that could not be read.
    bool bodyUnreadable() const { return m_unreadable; }

private:
    void BindEditorItems(const ContextMenuControls& popup);
    bool HasPendingSaveTarget() const;
    void StartFromTemplate();
    void ApplyTemplateFont(QObject* sender);
    void ShowYearSummary(QObject* sender);
    void SetUnreadable(bool unreadable);
    // The editor and the format bar take typing or not.
    void SetReadOnly(bool readOnly);

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const DocumentControls& m_document;
    const CalendarControls& m_calendar;
    platform::richtext::RichEditActions* m_actions;
    std::unique_ptr<FormatBar> m_formatBar;
    std::unique_ptr<ContentSearch> m_search;
    bool m_unreadable = false;
};

} // namespace core
