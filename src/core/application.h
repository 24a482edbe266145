#pragma once

#include <QString>

class QApplication;

namespace core {

// The application's title, also the product name.
inline const QString kApplicationTitle = QStringLiteral("岚舟随记");
// The maker's addresses, for the Help menu's mail and home-page commands.
inline const QString kMakerEmail = QStringLiteral("tesmora@tesmora.example");
inline const QString kMakerHomePage = QStringLiteral("https://tesmora.example/");

// The program's run: the login window first, then, when a login opened the
// main window, the message loop until it closes. Returns the exit code.
int RunApplication(QApplication& app);

} // namespace core
