#pragma once

#include "core/main_window_parts.h"

class QApplication;
class QCoreApplication;
class QTranslator;

namespace core {

// Installs the toolkit's own Chinese texts (standard buttons, file, colour
// and input dialogs) in app; the translator belongs to app. Null when the
// toolkit's translations are not installed.
QTranslator* LoadToolkitTranslations(QCoreApplication& app);

// The program's run: the login window first, then, when a login opened the
// main window, the message loop until it closes. Returns the exit code.
int RunApplication(QApplication& app, RecordHooksFactory records);

} // namespace core
