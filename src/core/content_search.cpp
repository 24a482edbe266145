#include "core/content_search.h"

#include "controls/qel_tab_bar.h"
#include "core/main_controls.h"
#include "platform/richtext/find_replace_bar.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace core {

ContentSearch::ContentSearch(QWidget& window, const MainMenuControls& menu,
                             const NavigatorControls& navigator, const DocumentControls& document,
                             platform::richtext::RichEditActions& actions)
    : m_window(window), m_navigator(navigator), m_editor(*document.RichViewEdit),
      m_fd(*actions.findBar()) {
    QObject::connect(actions.action(platform::richtext::RichEditActions::FindReplace),
                     &QAction::triggered, &window, [this] { m_walking = false; });
    menu.MenuToolsSearch->setEnabled(true);
    QObject::connect(menu.MenuToolsSearch, &QAction::triggered, &window,
                     [this] { MenuToolsSearchClick(); });
    QObject::connect(&m_fd, &platform::richtext::FindReplaceBar::notFound, &window, [this] {
        if (m_walking)
            searchFollowingNodes();
    });
}

void ContentSearch::MenuToolsSearchClick() {
    m_editor.setFocus();
    m_walking = true;
    // The search starts from the selection, an empty one too; the bar alone
    // keeps its last text for an empty selection.
    m_fd.findEdit()->clear();
    m_fd.start(m_editor.textCursor().selectedText());
}

void ContentSearch::fdFind() {
    m_fd.findNext();
}

platform::widgets::DCTree* ContentSearch::activeTree() const {
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarDiary)
        return m_navigator.TreeDiary;
    if (section == m_navigator.TabBarArticle)
        return m_navigator.TreeArticle;
    return nullptr;
}

void ContentSearch::searchFollowingNodes() {
    platform::widgets::DCTree* tree = activeTree();
    const QString text = m_fd.findEdit()->text();
    // Typing in the find bar goes on there: a second Enter must search
    // again, not replace the found text in the editor.
    const bool typedInBar = m_fd.isAncestorOf(QApplication::focusWidget());
    while (tree && tree->selectedNode()) {
        platform::widgets::TreeNode* next = tree->selectedNode()->nextInTree();
        // A refused move (the pending body could not be stored) ends the walk.
        if (!next || !tree->setSelectedNode(next))
            break;
        if (!typedInBar)
            m_editor.setFocus();
        if (m_editor.find(text, m_fd.flags())) {
            m_fd.status()->clear();
            return;
        }
    }
    finish();
}

void ContentSearch::finish() {
    m_walking = false;
    m_fd.hide();
    platform::ui::Dialogs::message(&m_window, QStringLiteral("搜索结束！"));
}

} // namespace core
