#pragma once

#include "core/main_window_parts.h"

class QApplication;

namespace core {

// The program's run: the login window first, then, when a login opened the
// main window, the message loop until it closes. Returns the exit code.
int RunApplication(QApplication& app, RecordHooksFactory records);

} // namespace core
