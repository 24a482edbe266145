#pragma once

#include "core/main_window_parts.h"

#include <QString>

#include <memory>

class QWidget;

namespace core {

class TFormMain;

// Sets the login state and opens the main window on the data file, with the
// record subsystem `records` builds. On any failure it says so and returns
// nothing, so the program ends.
std::unique_ptr<TFormMain> OpenMainForm(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records);

// The same, for a caller that only shows the window.
std::unique_ptr<QWidget> OpenMainWindow(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password, RecordHooksFactory records);

// The close at the end of the desktop session (MainFormLifetime::EndSession)
// of a window OpenMainWindow opened.
void EndSession(QWidget& mainWindow);

} // namespace core
