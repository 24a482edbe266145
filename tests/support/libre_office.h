#pragma once

#include <QString>

// LibreOffice converting one file headless, to check our files in an
// outside program. One run at a time on the machine, whichever test program
// starts it: instances started together have crashed. Each run has a
// profile folder of its own and a time limit, and a run that LibreOffice
// itself ends in a crash (killed, or aborted as its first start on a fresh
// machine was) is tried once more; a file it refuses is not.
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
