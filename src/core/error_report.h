#pragma once

#include "platform/db/error.h"
#include "platform/ini_file.h"

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace core {

// The default error report: the failure's own text in a message box; the
// window stays as it was.
void showError(QWidget* parent, const QString& text);

// Runs `action`; an engine or settings-file failure is reported as above and
// false returned.
template <class Action> bool reportErrors(QWidget* parent, Action&& action) {
    try {
        action();
        return true;
    } catch (const platform::db::Error& error) {
        showError(parent, error.message());
    } catch (const platform::IniWriteError& error) {
        showError(parent, error.message());
    }
    return false;
}

// Runs the main window's event handlers. A failure is reported as above,
// except while the window opens: then the first failure is kept, and the
// opening throws it once done, so that the window does not open at all.
class EventHandlerGuard {
public:
    template <class Handler> void run(QWidget* parent, Handler&& handler) {
        if (!m_opening) {
            reportErrors(parent, handler);
            return;
        }
        try {
            handler();
        } catch (...) {
            if (!m_failure)
                m_failure = std::current_exception();
        }
    }

    template <class Opening> void open(Opening&& opening) {
        m_opening = true;
        m_failure = nullptr;
        try {
            opening();
        } catch (...) {
            m_opening = false;
            throw;
        }
        m_opening = false;
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    bool m_opening = false;
    std::exception_ptr m_failure;
};

} // namespace core
