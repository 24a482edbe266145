#include "core/main_form_lifetime.h"

#include "controls/cn_calendar.h"
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/qel_tab_bar.h"
#include "core/content_views.h"
#include "core/error_report.h"
#include "core/form_main.h"
#include "core/tree_loading.h"
#include "core/user_settings.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <exception>

namespace core {

namespace {

// The close steps after the settings swallow their failures.
template <class Step> void ignoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

MainFormLifetime::MainFormLifetime(TFormMain& form) : m_form(form) {
}

Workspace& MainFormLifetime::workspace() {
    return m_form.workspace();
}

void MainFormLifetime::Open(const QString& dataFilePath) {
    Workspace& ws = workspace();
    ws.ADOConnection.setConnectionString(ws.LoginState.ConnStr);
    ws.ADOConnection.open();
    m_form.LabelCaption->setText(QStringLiteral("岚舟随记 数据库:") + dataFilePath +
                                 QStringLiteral(" 用户名:") + ws.LoginState.CurrentUser);
    ShowTodayOnCalendar();
    SetFilterDateToday();
    LoadTrees();
    ActivateCorvelSection();
}

void MainFormLifetime::FormShow() {
    if (!m_shown) {
        m_shown = true;
        for (controls::DBGridTen* grid : m_form.recordGrids())
            grid->LoadColumnWidths();
        m_form.userSettings().Read();
    }
    m_form.userSettings().ReadMinLock();
}

bool MainFormLifetime::FormCloseQuery() {
    if (!m_form.MenuToolsQuitWarning->isChecked())
        return true;
    return platform::ui::Dialogs::askYesNo(&m_form, QStringLiteral("是否要退出岚舟随记？"));
}

bool MainFormLifetime::FormClose() {
    reportErrors(&m_form, [this] { WriteUserSettings(); });
    ignoringFailure([this] { SaveGridWidths(); });
    // Unsaved text is never dropped silently: the window stays open.
    const bool textSaved = SavePendingRichText();
    ignoringFailure([this] { ReleaseClipboardLists(); });
    return textSaved;
}

void MainFormLifetime::ShowTodayOnCalendar() {
    m_form.CnCalendar->SetCalendarDate(QDate::currentDate());
    m_form.BtnToday->setText(platform::shortDate(m_form.CnCalendar->CalendarDate()));
}

void MainFormLifetime::SetFilterDateToday() {
    m_form.ComboCalendarFieldValue->setCalendarDate(QDate::currentDate());
}

void MainFormLifetime::LoadTrees() {
    TreeLoading& loading = m_form.treeLoading();
    loading.LoadCorvelTree(*m_form.TreeCorvel);
    loading.LoadDiaryTree(*m_form.TreeDiary);
    loading.LoadArticleTree(*m_form.TreeArticle);
}

void MainFormLifetime::ActivateCorvelSection() {
    m_form.TabBar->SetActiveSection(m_form.TabBarCorvel);
}

void MainFormLifetime::WriteUserSettings() {
    m_form.userSettings().Write();
}

void MainFormLifetime::SaveGridWidths() {
    for (controls::DBGridTen* grid : m_form.recordGrids())
        grid->SaveColumnWidths();
}

bool MainFormLifetime::SavePendingRichText() {
    return m_form.contentViews().SaveContent();
}

void MainFormLifetime::ReleaseClipboardLists() {
}

} // namespace core
