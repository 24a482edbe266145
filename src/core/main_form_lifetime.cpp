#include "core/main_form_lifetime.h"

#include "core/error_report.h"
#include "core/form_main.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QLabel>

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
}

bool MainFormLifetime::FormCloseQuery() {
    if (!m_form.MenuToolsQuitWarning->isChecked())
        return true;
    return platform::ui::Dialogs::askYesNo(&m_form, QStringLiteral("是否要退出岚舟随记？"));
}

bool MainFormLifetime::FormClose() {
    const bool written = reportErrors(&m_form, [this] { WriteUserSettings(); });
    ignoringFailure([this] { SaveGridWidths(); });
    ignoringFailure([this] { SavePendingRichText(); });
    ignoringFailure([this] { ReleaseClipboardLists(); });
    return written;
}

void MainFormLifetime::ShowTodayOnCalendar() {
}

void MainFormLifetime::SetFilterDateToday() {
}

void MainFormLifetime::LoadTrees() {
}

void MainFormLifetime::ActivateCorvelSection() {
}

void MainFormLifetime::WriteUserSettings() {
}

void MainFormLifetime::SaveGridWidths() {
}

void MainFormLifetime::SavePendingRichText() {
}

void MainFormLifetime::ReleaseClipboardLists() {
}

} // namespace core
