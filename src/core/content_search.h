#pragma once

#include <QString>

class QWidget;

namespace platform::richtext {
class FindReplaceBar;
class RichEditActions;
class RichViewEdit;
} // namespace platform::richtext
namespace platform::widgets {
class DCTree;
}

namespace core {

struct DocumentControls;
struct MainMenuControls;
struct NavigatorControls;

// Tools, "从当前节点开始查找...": a search through the editor that goes on
// in the next nodes of the active section's tree, in tree order, until the
// text is found or the tree ends.
class ContentSearch {
public:
    ContentSearch(QWidget& window, const MainMenuControls& menu, const NavigatorControls& navigator,
                  const DocumentControls& document, platform::richtext::RichEditActions& actions);

    // Opens the find bar with the editor's selected text, up to its first
    // line break.
    void MenuToolsSearchClick();
    // Find next: the editor from the caret, then the following nodes. At the
    // end the bar closes and "搜索结束！" is shown.
    void fdFind();

private:
    // Goes on after a miss in the current body.
    void searchFollowingNodes();
    platform::widgets::DCTree* activeTree() const;
    void finish();

    QWidget& m_window;
    const NavigatorControls& m_navigator;
    platform::richtext::RichViewEdit& m_editor;
    platform::richtext::FindReplaceBar& m_fd;
    // The bar walks nodes only when this command opened it, not when the
    // find-and-replace button did.
    bool m_walking = false;
};

} // namespace core
