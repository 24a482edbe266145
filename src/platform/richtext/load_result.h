#pragma once

#include <QString>

namespace platform::richtext {

// What a stored body turned out to be.
enum class BodyKind { Empty, Native, Rtf, Text };

enum class BodyError {
    None,
    Damaged,      // carries our header but does not read back
    NewerVersion, // written by a later version of the program
    NotRtf,       // does not begin with "{\rtf"
    BadRtf,       // hostile or broken RTF (too deep, oversized picture)
    Unreadable,   // a file that cannot be opened or read
    NotText,      // a file that is neither RTF nor text
};

struct LoadResult {
    BodyKind kind = BodyKind::Empty;
    BodyError error = BodyError::None;
    QString message; // for the user, empty when all went well

    bool ok() const { return error == BodyError::None; }
    static LoadResult failed(BodyError error, const QString& message) {
        return {BodyKind::Empty, error, message};
    }
};

} // namespace platform::richtext
