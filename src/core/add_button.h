#pragma once

class QWidget;

namespace core {

class DiaryArticleCommands;
class NodeAdd;
struct NavigatorControls;
struct ToolsBarControls;

// The tool button "添加": the add command of the active section.
class AddButton {
public:
    AddButton(QWidget& window, const ToolsBarControls& toolsBar, const NavigatorControls& navigator,
              NodeAdd& nodeAdd, DiaryArticleCommands& diaryArticleCommands);

    void BtnAddNodeClick();

private:
    const ToolsBarControls& m_toolsBar;
    const NavigatorControls& m_navigator;
    NodeAdd& m_nodeAdd;
    DiaryArticleCommands& m_diaryArticleCommands;
};

} // namespace core
