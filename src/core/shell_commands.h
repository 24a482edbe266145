#pragma once

class QWidget;

namespace core {

struct MainMenuControls;

// The main window's commands that hand work to the desktop (the desktop
// launcher, the help file, mail to the maker and the maker's home page) and
// the about box, whose links run the last two.
class ShellCommands {
public:
    ShellCommands(QWidget& window, const MainMenuControls& menu);

    void MenuToolsDesktopClick();
    void MenuHelpContentClick();
    void MenuHelpEmailtoClick();
    void MenuHelpHomePageClick();
    void MenuHelpAboutClick();

private:
    QWidget& m_window;
};

} // namespace core
