#pragma once

#include <QString>

#include <exception>
#include <functional>

class QTextDocument;

namespace platform::richtext {

// What a stored body turned out to be.
enum class BodyKind { Empty, Native, Rtf, Text };

enum class BodyError {
    None,
    Damaged,      // carries our header but does not read back, or broke its reader
    NewerVersion, // written by a later version of the program
    NotRtf,       // does not begin with "{\rtf"
    BadRtf,       // hostile or broken RTF (too deep, oversized picture)
    Unreadable,   // a file that cannot be opened or read
    NotText,      // a file that is neither RTF nor text
    TooLarge,     // a file larger than the editor takes in at once
};

struct LoadResult {
    BodyKind kind = BodyKind::Empty;
    BodyError error = BodyError::None;
    QString message; // for the user, empty when all went well

    bool ok() const { return error == BodyError::None; }
    static LoadResult failed(BodyError error, const QString& message) {
        return {BodyKind::Empty, error, message};
    }
    static LoadResult damaged() {
        return failed(BodyError::Damaged, QStringLiteral("正文已损坏，无法读取。"));
    }
};

// Runs a reader over outside bytes. A reader that throws (memory running out
// on a hostile size) reports the body damaged: no body may end the program.
template <typename Read> LoadResult guardedRead(Read&& read) {
    try {
        return read();
    } catch (const std::exception&) {
        return LoadResult::damaged();
    }
}

// Replaces `doc`'s content with what `read` builds, outside the undo history
// and on the designed style sheet. A failed or throwing read leaves `doc` empty.
LoadResult replaceContent(QTextDocument& doc, const std::function<LoadResult()>& read);

} // namespace platform::richtext
