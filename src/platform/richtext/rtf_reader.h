#pragma once

#include "platform/richtext/load_result.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace platform::richtext {

class ParagraphTally;
struct RtfContent;

// Reads RTF as word processors write it. Input comes from outside, so the
// reader is bounded (group depth, picture size, control words), never runs
// or embeds objects, and skips every destination it does not know.
class RtfReader {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr qsizetype kMaxPicture = 64 * 1024 * 1024;
    // The format's own bound on the letters of a control word.
    static constexpr int kMaxWordLetters = 32;

    static bool looksLikeRtf(const QByteArray& data);
    // Replaces `doc`'s content. On failure `doc` is left empty.
    static LoadResult load(const QByteArray& data, QTextDocument& doc);
    // Reads the content without building it; on failure `content` is of no use.
    static LoadResult read(const QByteArray& data, RtfContent& content);
    // Counts the paragraphs and lines the content makes once built, into
    // `tally`, keeping none of it: in little memory, however many it holds.
    static LoadResult count(const QByteArray& data, ParagraphTally& tally);
    // Inserts at the cursor as one editing operation.
    static LoadResult insert(const QByteArray& data, QTextCursor& cursor);
};

} // namespace platform::richtext
