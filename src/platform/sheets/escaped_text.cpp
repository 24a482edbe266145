/*
 * Finds "_xHHHH_" sequences in a text. It either guards each one by escaping its underscore, or
 * turns each into the one UTF-16 code unit it names.
 */
#include "escaped_text.h"

namespace platform::sheets {

namespace {

constexpr qsizetype sequenceLength = 7; // _xHHHH_

// The code of the sequence at `at`, or -1 when none starts there.
int sequenceAt(const QString& text, qsizetype at) {
    // A sequence is seven characters: an underscore, 'x', four hex digits of either case, then an
    // underscore.
    if (at + sequenceLength > text.size() || text[at] != u'_' || text[at + 1] != u'x' ||
        text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                   : -1;
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

QString guardEscapeSequences(const QString& text) {
    // A text without "_x" holds no sequence and is returned as it is.
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Writes "_x005F" before the underscore, so "_x0041_" becomes "_x005F_x0041_".
        if (sequenceAt(text, i) >= 0)
            out += u"_x005F";
        out += text[i];
    }
    return out;
}

QString decodeEscapeSequences(const QString& text) {
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = sequenceAt(text, i);
        if (code < 0) {
            out += text[i];
        } else {
            out += QChar(char16_t(code));
            // Skips the rest of the sequence. For example, "_x005F_x0041_" gives "_", then
            // "x0041_" is copied as it is, which makes "_x0041_".
            i += sequenceLength - 1;
        }
    }
    return out;
}

} // namespace platform::sheets
