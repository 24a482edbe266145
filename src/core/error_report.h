#pragma once

#include "platform/db/error.h"
#include "platform/ini_file.h"

#include <QString>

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

} // namespace core
