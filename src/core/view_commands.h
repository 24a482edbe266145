#pragma once

#include "core/window_colours.h"

#include <QColor>

class QAction;
class QWidget;

namespace core {

struct FrameControls;
struct MainMenuControls;
struct NavigatorControls;
struct ToolsBarControls;
struct DocumentControls;
struct EditPanelControls;
struct StatusControls;

// The view toggles, the tool bar's place, the trees' automatic expansion,
// the button sounds, the minimise lock and the four colour commands of the
// main window. The bars and colours live in the controls; the user's
// settings read them from here at close and put them back at show.
class ViewCommands {
public:
    ViewCommands(QWidget& window, const FrameControls& frame, const MainMenuControls& menu,
                 const ToolsBarControls& toolsBar, const NavigatorControls& navigator,
                 const DocumentControls& document, const EditPanelControls& editPanels,
                 const StatusControls& status);

    void MenuViewToolsBarClick();
    void MenuViewFormatBarClick();
    void MenuViewStatusBarClick();
    void MenuViewNavigatorClick();
    void BtnViewTreeClick();
    void MenuToolsToolsBarBottomClick();
    void MenuToolsAutoExpandClick();
    void MenuToolsSoundEnableClick();
    void MenuToolsMinLockClick();
    // Shared by the four colour items; `sender` says which colour changes.
    void MenuToolsTitleFontColorClick(QAction* sender);

    // Each part of the window follows its item's check.
    void ShowBarsByChecks();
    void ApplyToolsBarPosition();
    void ApplyAutoExpand();
    void ApplyButtonSound();

    QColor colour(WindowColour which) const;
    void setColour(WindowColour which, const QColor& colour);

    // The width the navigator had when it was last shown.
    int NavigatorWidth() const;
    void SetNavigatorWidth(int width);

private:
    void ShowNavigator();

    QWidget& m_window;
    const FrameControls& m_frame;
    const MainMenuControls& m_menu;
    const ToolsBarControls& m_toolsBar;
    const NavigatorControls& m_navigator;
    const DocumentControls& m_document;
    const EditPanelControls& m_editPanels;
    const StatusControls& m_status;
    QColor m_titleFontColour;
    int m_navigatorWidth = 0;
    // The colour dialog opens on the colour last chosen in it.
    QColor m_dialogColour = Qt::black;
};

} // namespace core
