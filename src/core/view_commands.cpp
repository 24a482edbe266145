#include "core/view_commands.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/menu_bar.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/form_main.h"
#include "core/user_settings.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace core {

namespace {

QColor paletteColour(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role);
}

void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

ViewCommands::ViewCommands(TFormMain& form) : m_form(form) {
    auto bind = [&](QAction* action, void (ViewCommands::*handler)()) {
        QObject::connect(action, &QAction::triggered, &m_form,
                         [this, handler] { (this->*handler)(); });
    };
    bind(form.MenuViewToolsBar, &ViewCommands::MenuViewToolsBarClick);
    bind(form.MenuViewFormatBar, &ViewCommands::MenuViewFormatBarClick);
    bind(form.MenuViewStatusBar, &ViewCommands::MenuViewStatusBarClick);
    bind(form.MenuViewNavigator, &ViewCommands::MenuViewNavigatorClick);
    bind(form.MenuToolsToolsBarBottom, &ViewCommands::MenuToolsToolsBarBottomClick);
    bind(form.MenuToolsAutoExpand, &ViewCommands::MenuToolsAutoExpandClick);
    bind(form.MenuToolsSoundEnable, &ViewCommands::MenuToolsSoundEnableClick);
    bind(form.MenuToolsMinLock, &ViewCommands::MenuToolsMinLockClick);
    for (QAction* item : {form.MenuToolsStatusBarFontColor, form.MenuToolsStatusBarColor,
                          form.MenuToolsPanelEditColor, form.MenuToolsTitleFontColor})
        QObject::connect(item, &QAction::triggered, &m_form,
                         [this, item] { MenuToolsTitleFontColorClick(item); });
    QObject::connect(form.BtnViewTree, &controls::TKvxDynaButon::clicked, &m_form,
                     [this] { BtnViewTreeClick(); });
    m_titleFontColour = UserSettings::defaultColour(Colour::TitleFont);
    setColour(Colour::TitleFont, m_titleFontColour);
}

void ViewCommands::MenuViewToolsBarClick() {
    m_form.PanelToolsBar->setVisible(m_form.MenuViewToolsBar->isChecked());
}

void ViewCommands::MenuViewFormatBarClick() {
    m_form.PanelFormatBar->setVisible(m_form.MenuViewFormatBar->isChecked());
}

void ViewCommands::MenuViewStatusBarClick() {
    m_form.PanelStatusBar->setVisible(m_form.MenuViewStatusBar->isChecked());
}

void ViewCommands::MenuViewNavigatorClick() {
    ShowNavigator();
}

void ViewCommands::BtnViewTreeClick() {
    m_form.MenuViewNavigator->setChecked(!m_form.MenuViewNavigator->isChecked());
    ShowNavigator();
}

void ViewCommands::ShowNavigator() {
    // The splitter's handle goes with the section bar.
    m_form.TabBar->setVisible(m_form.MenuViewNavigator->isChecked());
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
    UserSettings::WriteMinLock(m_form.MenuToolsMinLock->isChecked());
}

void ViewCommands::MenuToolsTitleFontColorClick(QAction* sender) {
    const std::optional<QColor> chosen = platform::ui::Dialogs::colour(&m_form, m_dialogColour);
    if (!chosen)
        return;
    m_dialogColour = *chosen;
    if (sender == m_form.MenuToolsStatusBarColor)
        setColour(Colour::StatusBarFill, *chosen);
    else if (sender == m_form.MenuToolsTitleFontColor)
        setColour(Colour::TitleFont, *chosen);
    else if (sender == m_form.MenuToolsPanelEditColor)
        setColour(Colour::PanelEditFill, *chosen);
    else if (sender == m_form.MenuToolsStatusBarFontColor)
        setColour(Colour::StatusBarFont, *chosen);
}

void ViewCommands::ShowBarsByChecks() {
    MenuViewToolsBarClick();
    MenuViewFormatBarClick();
    MenuViewStatusBarClick();
    ShowNavigator();
}

void ViewCommands::ApplyToolsBarPosition() {
    // At the bottom the tool bar stands just above the status line.
    auto* layout = static_cast<QVBoxLayout*>(m_form.PanelBkGnd->layout());
    layout->removeWidget(m_form.PanelToolsBar);
    const int index = m_form.MenuToolsToolsBarBottom->isChecked()
                          ? layout->indexOf(m_form.PanelStatusBar)
                          : layout->indexOf(m_form.MainMenuBar) + 1;
    layout->insertWidget(index, m_form.PanelToolsBar);
}

void ViewCommands::ApplyAutoExpand() {
    for (platform::widgets::DCTree* tree :
         {m_form.TreeCorvel, m_form.TreeDiary, m_form.TreeArticle})
        tree->setAutoExpand(m_form.MenuToolsAutoExpand->isChecked());
}

void ViewCommands::ApplyButtonSound() {
    controls::TKvxDynaButon::SetSoundEnableAll(&m_form, m_form.MenuToolsSoundEnable->isChecked());
}

QColor ViewCommands::colour(Colour which) const {
    switch (which) {
    case Colour::TitleFont:
        return m_titleFontColour;
    case Colour::StatusBarFont:
        return paletteColour(m_form.StatusBar, QPalette::WindowText);
    case Colour::StatusBarFill:
        return paletteColour(m_form.StatusBar, QPalette::Window);
    case Colour::PanelEditFill:
        return paletteColour(m_form.PanelEdit, QPalette::Window);
    }
    return {};
}

void ViewCommands::setColour(Colour which, const QColor& colour) {
    switch (which) {
    case Colour::TitleFont:
        // The caption's look comes from a style sheet, which outranks a palette.
        m_titleFontColour = colour;
        m_form.LabelCaption->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        return;
    case Colour::StatusBarFont:
        setPaletteColour(m_form.StatusBar, QPalette::WindowText, colour);
        return;
    case Colour::StatusBarFill:
        setPaletteColour(m_form.StatusBar, QPalette::Window, colour);
        return;
    case Colour::PanelEditFill:
        setPaletteColour(m_form.PanelEdit, QPalette::Window, colour);
        return;
    }
}

int ViewCommands::NavigatorWidth() const {
    return m_form.TabBar->width();
}

void ViewCommands::SetNavigatorWidth(int width) {
    QList<int> sizes = m_form.SplitterV->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_form.SplitterV->setSizes({width, std::max(total - width, 1)});
}

} // namespace core
