#include "core/main_form_lifetime.h"

#include "controls/cn_calendar.h"
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/qel_tab_bar.h"
#include "core/content_views.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/record_hooks.h"
#include "core/tree_loading.h"
#include "core/user_settings.h"
#include "core/workspace.h"
#include "platform/ini_file.h"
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

MainFormLifetime::MainFormLifetime(Workspace& workspace, QWidget& window,
                                   const MainControls& controls, TreeLoading& treeLoading,
                                   ContentViews& contentViews, UserSettings& userSettings,
                                   EventHandlerGuard& guard, RecordHooks& records)
    : m_workspace(workspace), m_window(window), m_controls(controls), m_treeLoading(treeLoading),
      m_contentViews(contentViews), m_userSettings(userSettings), m_guard(guard),
      m_records(records) {
}

void MainFormLifetime::Open(const QString& dataFilePath) {
    m_workspace.ADOConnection.setConnectionString(m_workspace.LoginState.ConnStr);
    m_workspace.ADOConnection.open();
    m_controls.LabelCaption->setText(QStringLiteral("岚舟随记 数据库:") + dataFilePath +
                                     QStringLiteral(" 用户名:") +
                                     m_workspace.LoginState.CurrentUser);
    ShowTodayOnCalendar();
    m_controls.ComboCalendarFieldValue->setCalendarDate(QDate::currentDate());
    // The trees select their first nodes and show their views: a failing
    // view fails the opening. The diary's day moves the calendar and the
    // active section brings it back to today, both before the information
    // tree has a node, so that its view runs once, for today.
    m_guard.open([this] {
        m_treeLoading.LoadDiaryTree(*m_controls.TreeDiary);
        m_treeLoading.LoadArticleTree(*m_controls.TreeArticle);
        m_controls.TabBar->SetActiveSection(m_controls.TabBarCorvel);
        m_treeLoading.LoadCorvelTree(*m_controls.TreeCorvel);
    });
}

void MainFormLifetime::FormShow() {
    if (!m_shown) {
        m_shown = true;
        QObject::connect(
            &m_workspace.rsCorvel, &platform::db::Query::afterScroll, &m_window,
            [this] { reportErrors(&m_window, [this] { m_records.rsCorvelAfterScroll(); }); });
        for (RecordGrid grid : kRecordGrids)
            m_controls.grid(grid)->LoadColumnWidths();
        CreateClipboardLists();
        m_userSettings.Read();
        reportErrors(&m_window, [this] { m_records.FillPieCategories(); });
    }
    m_userSettings.ReadMinLock();
}

bool MainFormLifetime::FormCloseQuery() {
    if (!m_controls.MenuToolsQuitWarning->isChecked())
        return true;
    return platform::ui::Dialogs::askYesNo(&m_window, QStringLiteral("是否要退出岚舟随记？"));
}

bool MainFormLifetime::FormClose() {
    // Unsaved text is never dropped silently: the window stays open.
    if (!m_contentViews.SaveContent())
        return false;
    CloseAfterContent();
    return true;
}

void MainFormLifetime::EndSession() {
    if (!m_shown || m_closed)
        return;
    m_contentViews.SaveContent();
    CloseAfterContent();
}

void MainFormLifetime::CloseAfterContent() {
    try {
        m_userSettings.Write();
    } catch (const platform::IniWriteError& error) {
        platform::ui::Dialogs::message(&m_window, error.message());
    }
    ignoringFailure([this] {
        for (RecordGrid grid : kRecordGrids)
            m_controls.grid(grid)->SaveColumnWidths();
    });
    // Only a window that really closes lets the pending cut go: after a stop
    // halfway, cut and paste go on working.
    ignoringFailure([this] { ReleaseClipboardLists(); });
    m_closed = true;
}

void MainFormLifetime::ShowTodayOnCalendar() {
    m_controls.CnCalendar->SetCalendarDate(QDate::currentDate());
    m_controls.BtnToday->setText(platform::shortDate(m_controls.CnCalendar->CalendarDate()));
}

void MainFormLifetime::CreateClipboardLists() {
    m_workspace.FCutNodes = std::make_unique<QList<platform::widgets::NodeRef>>();
    m_workspace.FRowIds = std::make_unique<QStringList>();
}

void MainFormLifetime::ReleaseClipboardLists() {
    m_workspace.FCutNodes.reset();
    m_workspace.FRowIds.reset();
}

} // namespace core
