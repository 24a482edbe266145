/*
 * Carries out the main window's view and tools commands by showing, hiding, moving or recolouring
 * the controls it was given. The constructor binds each checkable item and the tree button to a
 * handler, and routes the four colour items to one handler that is told the sender. It also gives
 * the caption the default title colour. Each handler reads its item's current check and applies
 * it; ShowBarsByChecks and the Apply methods let UserSettings replay the same steps after loading
 * the checks. The title colour and the navigator width are kept in fields, while the other three
 * colours are read back from widget palettes.
 */
#include "core/view_commands.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/menu_bar.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/action_binding.h"
#include "core/main_controls.h"
#include "core/user_settings.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace core {

namespace {

// Reads the colour from the widget's own palette, which is where setPaletteColour stores it.
QColor paletteColour(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role);
}

// The palette is copied and only one role is changed before it is set back, so the widget's other
// roles stay as they were.
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

ViewCommands::ViewCommands(QWidget& window, const FrameControls& frame,
                           const MainMenuControls& menu, const ToolsBarControls& toolsBar,
                           const NavigatorControls& navigator, const DocumentControls& document,
                           const EditPanelControls& editPanels, const StatusControls& status)
    : m_window(window), m_frame(frame), m_menu(menu), m_toolsBar(toolsBar), m_navigator(navigator),
      m_document(document), m_editPanels(editPanels), m_status(status) {
    auto bind = [&](QAction* action, void (ViewCommands::*handler)()) {
        bindAction(action, &window, this, handler);
    };
    bind(menu.MenuViewToolsBar, &ViewCommands::MenuViewToolsBarClick);
    bind(menu.MenuViewFormatBar, &ViewCommands::MenuViewFormatBarClick);
    bind(menu.MenuViewStatusBar, &ViewCommands::MenuViewStatusBarClick);
    bind(menu.MenuViewNavigator, &ViewCommands::MenuViewNavigatorClick);
    bind(menu.MenuToolsToolsBarBottom, &ViewCommands::MenuToolsToolsBarBottomClick);
    bind(menu.MenuToolsAutoExpand, &ViewCommands::MenuToolsAutoExpandClick);
    bind(menu.MenuToolsSoundEnable, &ViewCommands::MenuToolsSoundEnableClick);
    bind(menu.MenuToolsMinLock, &ViewCommands::MenuToolsMinLockClick);
    // The four colour items share one handler; each lambda captures its own item, so the handler
    // can tell which colour to change.
    for (QAction* item : {menu.MenuToolsStatusBarFontColor, menu.MenuToolsStatusBarColor,
                          menu.MenuToolsPanelEditColor, menu.MenuToolsTitleFontColor})
        QObject::connect(item, &QAction::triggered, &window,
                         [this, item] { MenuToolsTitleFontColorClick(item); });
    QObject::connect(toolsBar.BtnViewTree, &controls::TKvxDynaButon::clicked, &window,
                     [this] { BtnViewTreeClick(); });
    // The default is applied here, so the caption has a colour and colour(TitleFont) has a value
    // before any settings are read.
    m_titleFontColour = UserSettings::defaultColour(WindowColour::TitleFont);
    setColour(WindowColour::TitleFont, m_titleFontColour);
}

void ViewCommands::MenuViewToolsBarClick() {
    m_toolsBar.PanelToolsBar->setVisible(m_menu.MenuViewToolsBar->isChecked());
}

void ViewCommands::MenuViewFormatBarClick() {
    m_document.PanelFormatBar->setVisible(m_menu.MenuViewFormatBar->isChecked());
}

void ViewCommands::MenuViewStatusBarClick() {
    m_status.PanelStatusBar->setVisible(m_menu.MenuViewStatusBar->isChecked());
}

void ViewCommands::MenuViewNavigatorClick() {
    ShowNavigator();
}

void ViewCommands::BtnViewTreeClick() {
    // The button flips the navigator item's check first, so the menu item and the button stay in
    // step; the check then decides visibility.
    m_menu.MenuViewNavigator->setChecked(!m_menu.MenuViewNavigator->isChecked());
    ShowNavigator();
}

void ViewCommands::ShowNavigator() {
    // The width is recorded before the visibility changes. A visible bar that is about to hide
    // keeps its real width, and a hidden bar just keeps the width already saved.
    m_navigatorWidth = NavigatorWidth();
    // The splitter's handle goes with the section bar.
    m_navigator.TabBar->setVisible(m_menu.MenuViewNavigator->isChecked());
}

void ViewCommands::MenuToolsToolsBarBottomClick() {
    ApplyToolsBarPosition();
}

void ViewCommands::MenuToolsAutoExpandClick() {
    ApplyAutoExpand();
}

void ViewCommands::MenuToolsSoundEnableClick() {
    ApplyButtonSound();
}

void ViewCommands::MenuToolsMinLockClick() {
    // The minimise lock goes to the registry at once, unlike the ini settings, which only
    // UserSettings::Write saves.
    UserSettings::WriteMinLock(m_menu.MenuToolsMinLock->isChecked());
}

void ViewCommands::MenuToolsTitleFontColorClick(QAction* sender) {
    // The dialog opens on the last colour chosen in it. A cancelled dialog gives no value and
    // changes nothing, including m_dialogColour.
    const std::optional<QColor> chosen = platform::ui::Dialogs::colour(&m_window, m_dialogColour);
    if (!chosen)
        return;
    m_dialogColour = *chosen;
    // The sender is compared with each of the four items; the chosen colour is remembered even
    // when none of them matches.
    if (sender == m_menu.MenuToolsStatusBarColor)
        setColour(WindowColour::StatusBarFill, *chosen);
    else if (sender == m_menu.MenuToolsTitleFontColor)
        setColour(WindowColour::TitleFont, *chosen);
    else if (sender == m_menu.MenuToolsPanelEditColor)
        setColour(WindowColour::PanelEditFill, *chosen);
    else if (sender == m_menu.MenuToolsStatusBarFontColor)
        setColour(WindowColour::StatusBarFont, *chosen);
}

void ViewCommands::ShowBarsByChecks() {
    MenuViewToolsBarClick();
    MenuViewFormatBarClick();
    MenuViewStatusBarClick();
    // This also records the navigator width again, through ShowNavigator.
    ShowNavigator();
}

void ViewCommands::ApplyToolsBarPosition() {
    // At the bottom the tool bar stands just above the status line.
    auto* layout = static_cast<QVBoxLayout*>(m_frame.PanelBkGnd->layout());
    // The tool bar is removed first, so the indexes below are taken without it. At the top it goes
    // right after the menu bar: with the menu bar at 0, the index is 1. If indexOf finds no status
    // bar it returns -1, and insertWidget then appends the tool bar at the end.
    layout->removeWidget(m_toolsBar.PanelToolsBar);
    const int index = m_menu.MenuToolsToolsBarBottom->isChecked()
                          ? layout->indexOf(m_status.PanelStatusBar)
                          : layout->indexOf(m_menu.MainMenuBar) + 1;
    layout->insertWidget(index, m_toolsBar.PanelToolsBar);
}

void ViewCommands::ApplyAutoExpand() {
    // All three trees take the same setting from the one menu check.
    for (platform::widgets::DCTree* tree :
         {m_navigator.TreeCorvel, m_navigator.TreeDiary, m_navigator.TreeArticle})
        tree->setAutoExpand(m_menu.MenuToolsAutoExpand->isChecked());
}

void ViewCommands::ApplyButtonSound() {
    controls::TKvxDynaButon::SetSoundEnableAll(&m_window, m_menu.MenuToolsSoundEnable->isChecked());
}

// The title colour comes from the field, because its style sheet is not part of the palette; the
// others come from the palettes that show them.
QColor ViewCommands::colour(WindowColour which) const {
    switch (which) {
    case WindowColour::TitleFont:
        return m_titleFontColour;
    case WindowColour::StatusBarFont:
        return paletteColour(m_status.StatusBar, QPalette::WindowText);
    case WindowColour::StatusBarFill:
        return paletteColour(m_status.StatusBar, QPalette::Window);
    case WindowColour::PanelEditFill:
        return paletteColour(m_editPanels.PanelEdit, QPalette::Window);
    }
    // This is reached only for a value outside the four enumerators, and gives an invalid QColor.
    return {};
}

void ViewCommands::setColour(WindowColour which, const QColor& colour) {
    switch (which) {
    case WindowColour::TitleFont:
        // The caption's look comes from a style sheet, which outranks a palette.
        m_titleFontColour = colour;
        // name() gives #rrggbb, so QColor(255, 0, 0) yields "color: #ff0000; background:
        // transparent;".
        m_frame.LabelCaption->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        return;
    case WindowColour::StatusBarFont:
        setPaletteColour(m_status.StatusBar, QPalette::WindowText, colour);
        return;
    case WindowColour::StatusBarFill:
        setPaletteColour(m_status.StatusBar, QPalette::Window, colour);
        return;
    case WindowColour::PanelEditFill:
        setPaletteColour(m_editPanels.PanelEdit, QPalette::Window, colour);
        return;
    }
}

// isVisibleTo tests visibility relative to the window, so a bar that is meant to show reports its
// width even before the window itself is shown.
int ViewCommands::NavigatorWidth() const {
    // A hidden bar is as narrow as the splitter lets it be.
    return m_navigator.TabBar->isVisibleTo(&m_window) ? m_navigator.TabBar->width()
                                                      : m_navigatorWidth;
}

// For example, sizes {200, 600} with width 250 become {250, 550}. A width beyond the total leaves
// the second pane 1 pixel. A splitter with fewer than two panes reads missing sizes as 0.
void ViewCommands::SetNavigatorWidth(int width) {
    m_navigatorWidth = width;
    QList<int> sizes = m_navigator.SplitterV->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_navigator.SplitterV->setSizes({width, std::max(total - width, 1)});
}

} // namespace core
