#pragma once

namespace core {

class TFormMain;

// The main window's commands that hand work to the desktop: the desktop
// launcher, the help file, mail to the maker and the maker's home page.
class ShellCommands {
public:
    explicit ShellCommands(TFormMain& form);

    void MenuToolsDesktopClick();
    void MenuHelpContentClick();
    void MenuHelpEmailtoClick();
    void MenuHelpHomePageClick();

private:
    TFormMain& m_form;
};

} // namespace core
