/*
 * Routes the "添加" tool button to the add command of whichever navigator section is active. A click
 * runs inside reportErrors over the window. BtnAddNodeClick compares the bar's active section with
 * the three known sections, and calls the node, diary or article command with the button as
 * sender.
 */
#include "core/add_button.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/diary_article_commands.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_add.h"

namespace core {

AddButton::AddButton(QWidget& window, const ToolsBarControls& toolsBar,
                     const NavigatorControls& navigator, NodeAdd& nodeAdd,
                     DiaryArticleCommands& diaryArticleCommands)
    : m_toolsBar(toolsBar), m_navigator(navigator), m_nodeAdd(nodeAdd),
      m_diaryArticleCommands(diaryArticleCommands) {
    // The window is the connection's context, so the handler stops once the window is destroyed.
    QObject::connect(toolsBar.BtnAddNode, &controls::TKvxDynaButon::clicked, &window,
                     [this, &window] { reportErrors(&window, [this] { BtnAddNodeClick(); }); });
}

void AddButton::BtnAddNodeClick() {
    // The button is the sender: the commands test the button's own rule.
    QObject* button = m_toolsBar.BtnAddNode;
    // Any other section, or none, falls through all three tests and does nothing.
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel)
        m_nodeAdd.PopupMenuAddNodeClick(button);
    else if (section == m_navigator.TabBarDiary)
        m_diaryArticleCommands.PopupMenuAddDiaryClick(button);
    else if (section == m_navigator.TabBarArticle)
        m_diaryArticleCommands.PopupMenuAddArticleNeighbourClick(button);
}

} // namespace core
