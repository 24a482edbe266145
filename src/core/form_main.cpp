#include "core/form_main.h"

#include "core/application.h"

#include <QAction>
#include <QCloseEvent>

namespace core {

namespace {

platform::NeoFormDesign mainDesign() {
    platform::NeoFormDesign design;
    design.caption = kApplicationTitle;
    design.panelSize = QSize(1004, 705);
    return design;
}

} // namespace

TFormMain::TFormMain(const TLoginState& state, QWidget* parent)
    : TwkmNeoForm(mainDesign(), parent), m_workspace(state), m_lifetime(*this) {
    setMinimisesApplication(true);
    MenuToolsQuitWarning = new QAction(QStringLiteral("退出时提示"), this);
    MenuToolsQuitWarning->setCheckable(true);
    MenuToolsQuitWarning->setChecked(true);
}

TFormMain::~TFormMain() = default;

void TFormMain::showEvent(QShowEvent* event) {
    TwkmNeoForm::showEvent(event);
    if (!event->spontaneous())
        m_lifetime.FormShow();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!m_lifetime.FormCloseQuery() || !m_lifetime.FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace core
