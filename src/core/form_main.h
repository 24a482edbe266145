#pragma once

#include "core/main_form_lifetime.h"
#include "core/workspace.h"
#include "platform/neo_form.h"

class QAction;

namespace core {

// The main window: it owns the workspace and the controls; what they do
// lives in classes of their own given the workspace.
class TFormMain : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    explicit TFormMain(const TLoginState& state, QWidget* parent = nullptr);
    ~TFormMain() override;

    Workspace& workspace() { return m_workspace; }
    MainFormLifetime& lifetime() { return m_lifetime; }

    QAction* MenuToolsQuitWarning;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Workspace m_workspace;
    MainFormLifetime m_lifetime;
};

} // namespace core
