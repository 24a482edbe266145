#include "core/section_bar_events.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "core/error_report.h"
#include "core/form_main.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>

namespace core {

SectionBarEvents::SectionBarEvents(TFormMain& form) : m_form(form) {
    QObject::connect(
        form.TabBar, &controls::TQelTabBar::OnChanging, &m_form,
        [this](bool& allowChange) { reportErrors(&m_form, [&] { TabBarChanging(allowChange); }); });
    QObject::connect(form.TabBar, &controls::TQelTabBar::OnChange, &m_form,
                     [this] { reportErrors(&m_form, [this] { TabBarChange(); }); });
    QObject::connect(form.MenuViewCorvel, &QAction::triggered, &m_form,
                     [this] { MenuViewCorvelClick(); });
    QObject::connect(form.MenuViewDiary, &QAction::triggered, &m_form,
                     [this] { MenuViewDiaryClick(); });
    QObject::connect(form.MenuViewArticle, &QAction::triggered, &m_form,
                     [this] { MenuViewArticleClick(); });
}

void SectionBarEvents::TabBarChanging(bool& allowChange) {
    // A body that could not be stored keeps its section, so it is not lost.
    allowChange = m_form.lifetime().SavePendingRichText();
}

void SectionBarEvents::TabBarChange() {
    if (followers.ForgetCutNode)
        followers.ForgetCutNode();
    controls::TQelTabSection* section = m_form.TabBar->ActiveSection();
    if (section == m_form.TabBarCorvel) {
        m_form.CnCalendar->SetCalendarDate(QDate::currentDate());
        m_form.viewDispatch().TreeChange(m_form.TabBar, m_form.TreeCorvel->selectedNode());
        m_form.MenuViewCorvel->setChecked(true);
        return;
    }
    const bool diary = section == m_form.TabBarDiary;
    platform::widgets::DCTree* tree = diary ? m_form.TreeDiary : m_form.TreeArticle;
    if (platform::widgets::TreeNode* node = tree->selectedNode())
        m_form.viewDispatch().TreeChange(m_form.TabBar, node);
    else if (const auto& add =
                 diary ? followers.PopupMenuAddDiaryClick : followers.PopupMenuAddArticleClick)
        add(m_form.TabBar);
    (diary ? m_form.MenuViewDiary : m_form.MenuViewArticle)->setChecked(true);
}

void SectionBarEvents::MenuViewCorvelClick() {
    m_form.TabBar->SetActiveSection(m_form.TabBarCorvel);
}

void SectionBarEvents::MenuViewDiaryClick() {
    m_form.TabBar->SetActiveSection(m_form.TabBarDiary);
}

void SectionBarEvents::MenuViewArticleClick() {
    m_form.TabBar->SetActiveSection(m_form.TabBarArticle);
}

} // namespace core
