#pragma once

#include "core/command_rules.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::richtext {
class RichViewEdit;
}
namespace platform::widgets {
class DCTree;
class NodeRef;
class TreeNode;
} // namespace platform::widgets

namespace core {

class CommandStates;
class ContentViews;
class TreeLoading;
class Workspace;
struct DocumentControls;
struct MainMenuControls;
struct NavigatorControls;
struct StatusControls;

// The File menu's exchange of rich text with ordinary files, many at a
// time: diary days, diary notes and documents come in from RTF and text
// files, a diary or document subtree goes out as RTF files, all named by
// ExchangeNames. Each imported file is one transaction: a file that fails
// leaves nothing behind, is reported with its cause and counted as failed.
// The commands run on the UI thread and show their progress in the status
// line, letting the window repaint between files.
class BatchExchange {
public:
    using DCTree = platform::widgets::DCTree;
    using TreeNode = platform::widgets::TreeNode;

    BatchExchange(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                  const NavigatorControls& navigator, const DocumentControls& document,
                  const StatusControls& status, TreeLoading& treeLoading,
                  ContentViews& contentViews, CommandStates& commandStates);
    ~BatchExchange();

    void MenuFileBatchInputDiaryClick();
    void MenuFileBatchInputDiaryNoteClick();
    void MenuFileBatchInputArticleClick();
    void MenuFileBatchOutputDiaryClick();
    void MenuFileBatchOutputArticleClick();

private:
    // The entry that one imported file goes into, selected in its tree.
    struct Entry;
    // Names the file an exported node is written to; empty: none.
    using ExportName = std::function<QString(TreeNode*)>;

    bool Offered(ViewCommand command) const;
    QStringList ChooseFiles(const QString& caption) const;
    void Progress(const QString& text, int done, int total);
    void SetStatus(const QString& text);

    void ImportDays(const QStringList& files);
    void ImportNotes(const QStringList& files);
    void ImportArticles(const QStringList& files, TreeNode* parent);
    Entry OpenDay(const QDate& date);
    Entry OpenArticle(TreeNode* parent, const QString& id, const QString& title);
    // Inserts the file into the entry `open` brings up and stores it, in one
    // transaction; throws the cause of a failure, after taking back
    // everything the file changed.
    void ImportEntry(DCTree& tree, const QString& path, const std::function<Entry()>& open);
    void DiscardEntry(DCTree& tree, const Entry& entry, const platform::widgets::NodeRef& before);
    // The file as a stored body, read by an editor of its own.
    QByteArray BodyOfFile(const QString& path);

    // Writes `start` and the nodes below it, each selected so that the
    // editor holds its text, into `folder`.
    void ExportSubtree(DCTree& tree, TreeNode* start, const QString& folderCaption,
                       const QString& progressText, const QString& doneText,
                       const ExportName& name);
    // Loads every level below `start` (and the children of its siblings)
    // that the tree has not loaded yet, so an export misses nothing.
    void LoadSubtree(DCTree& tree, TreeNode* start);
    void LoadGrandchildren(DCTree& tree, TreeNode* parent);

    Workspace& m_workspace;
    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const DocumentControls& m_document;
    const StatusControls& m_status;
    TreeLoading& m_treeLoading;
    ContentViews& m_contentViews;
    CommandStates& m_commandStates;
    std::unique_ptr<platform::richtext::RichViewEdit> m_fileReader;
    QElapsedTimer m_repainted;
};

} // namespace core
