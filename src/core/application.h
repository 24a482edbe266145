#pragma once

#include "core/main_window_parts.h"

class QApplication;
class QCoreApplication;
class QTranslator;

namespace core {

// Makes the toolkit speak Chinese whatever the desktop's locale: the Chinese
// locale becomes the default one (dates, sizes and numbers in its widgets and
// dialogs), and its own Chinese texts (standard buttons, file, colour and
// input dialogs) are installed in app. The translator belongs to app; null
// when the toolkit's translations are not installed.
QTranslator* UseChineseToolkit(QCoreApplication& app);

// The program's run: the login window first, then, when a login opened the
// main window, the message loop until it closes. Returns the exit code.
int RunApplication(QApplication& app, RecordHooksFactory records);

} // namespace core
