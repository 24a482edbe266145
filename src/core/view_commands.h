#pragma once

#include <QColor>

class QAction;

namespace core {

class TFormMain;

// The view toggles, the tool bar's place, the trees' automatic expansion,
// the button sounds, the minimise lock and the four colour commands of the
// main window. The bars and colours live in the controls; the user's
// settings read them from here at close and put them back at show.
class ViewCommands {
public:
    explicit ViewCommands(TFormMain& form);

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

    enum class Colour { TitleFont, StatusBarFont, StatusBarFill, PanelEditFill };
    QColor colour(Colour which) const;
    void setColour(Colour which, const QColor& colour);

    int NavigatorWidth() const;
    void SetNavigatorWidth(int width);

private:
    void ShowNavigator();

    TFormMain& m_form;
    QColor m_titleFontColour;
    // The colour dialog opens on the colour last chosen in it.
    QColor m_dialogColour = Qt::black;
};

} // namespace core
