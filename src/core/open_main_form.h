#pragma once

#include <QString>

#include <memory>

namespace core {

class TFormMain;

// Sets the login state and opens the main window on the data file. On any
// failure it says so and returns nothing, so the program ends.
std::unique_ptr<TFormMain> OpenMainForm(const QString& connStr, const QString& role,
                                        const QString& dataFilePath, const QString& user,
                                        const QString& password);

} // namespace core
