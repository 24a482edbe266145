#pragma once

#include <functional>

class QObject;

namespace core {

class TFormMain;

// The section bar's two events and the View menu's section items: leaving a
// section saves pending rich text; entering one shows the view of its
// tree's selected node and checks the section's menu item.
class SectionBarEvents {
public:
    explicit SectionBarEvents(TFormMain& form);

    void TabBarChanging(bool& allowChange);
    void TabBarChange();
    void MenuViewCorvelClick();
    void MenuViewDiaryClick();
    void MenuViewArticleClick();

    // What the node commands plug in; unset ones are skipped.
    struct Followers {
        // Forgets the source node of a pending cut.
        std::function<void()> ForgetCutNode;
        // Adds today's diary entry: entering the diary section when its tree
        // has no selected node.
        std::function<void(QObject* sender)> PopupMenuAddDiaryClick;
        // Adds a document: entering the documents section when its tree has
        // no selected node.
        std::function<void(QObject* sender)> PopupMenuAddArticleClick;
    } followers;

private:
    TFormMain& m_form;
};

} // namespace core
