#pragma once

#include <QString>

// LibreOffice converting one file headless, to check our files in an
// outside program. Each run has a profile folder of its own, so runs in
// parallel never share one, and a time limit.
class LibreOffice {
public:
    // Empty when LibreOffice is not installed.
    static QString executable();
    // Converts input into outFolder with a filter such as "csv:Text - txt -
    // csv (StarCalc):44,34,76" or "xls"; gives the converted file's path, or
    // an empty string with the reason in *error.
    static QString convert(const QString& input, const QString& filter, const QString& outFolder,
                           QString* error);
};
