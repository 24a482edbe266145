#pragma once

#include <QString>

namespace platform {

// "The program's folder": the executable's folder, or TESMORA_HOME when set
// (tests point it at a temporary folder).
class AppPaths {
public:
    static QString programDir();
    static QString programFile(const QString& name);
    // "Tesmora.ini" in the program's folder.
    static QString settingsFile();
};

} // namespace platform
