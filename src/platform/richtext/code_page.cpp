/*
 * Converts between Windows code-page bytes and QString through iconv, always by way of UTF-16LE.
 * Code-page numbers map to iconv names, and each thread keeps its opened converters and reuses
 * them. decode never fails: it replaces bad bytes and falls back to Latin-1 when no converter
 * opens. decodeExactly and encode give nothing when any input does not convert. forCharset maps a
 * charset number to a code page, with 0 for an unknown one.
 */
#include "platform/richtext/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <map>

namespace platform::richtext {

namespace {

// Unlisted numbers become "CP" and the number, for example 1251 → "CP1251". If iconv knows no such
// name, the converter does not open.
QByteArray iconvName(int codePage) {
    switch (codePage) {
    case 936:
        return "GB18030";
    case 950:
        return "BIG5";
    case 932:
        return "SHIFT_JIS";
    case 949:
        return "CP949";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// The value iconv_open returns when it fails.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter costs far more than converting a character, and the
// RTF writer converts one character at a time: each thread keeps the
// converters it has opened, each set back to its initial state when taken.
class Converters {
public:
    ~Converters() {
        for (const auto& [names, cd] : m_open)
            if (cd != kNoConverter)
                iconv_close(cd);
    }

    // The key is "from>to". A failed open is stored too, so a name iconv lacks is not tried again.
    // The call with null arguments resets any shift state left over from the previous text.
    iconv_t take(const QByteArray& from, const QByteArray& to) {
        const QByteArray names = from + '>' + to;
        auto it = m_open.find(names);
        if (it == m_open.end())
            it = m_open.emplace(names, iconv_open(to.constData(), from.constData())).first;
        if (it->second != kNoConverter)
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    std::map<QByteArray, iconv_t> m_open;
};

// Runs iconv over all of `in`; invalid bytes become U+FFFD when decoding and
// make the whole encode fail.
QByteArray convert(const QByteArray& from, const QByteArray& to, const QByteArray& in, bool lenient,
                   const QByteArray& replacement) {
    thread_local Converters converters;
    iconv_t cd = converters.take(from, to);
    if (cd == kNoConverter)
        return {};
    QByteArray out;
    // Room for 4 output bytes per input byte plus 16. If that still runs out, iconv stops with
    // E2BIG, the part already done is kept, and the loop goes on with the chunk emptied.
    QByteArray chunk(4 * in.size() + 16, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    while (srcLeft > 0) {
        char* dst = chunk.data();
        size_t dstLeft = size_t(chunk.size());
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Output is appended before the error is checked, so text converted before a bad byte is
        // not lost.
        out.append(chunk.constData(), chunk.size() - qsizetype(dstLeft));
        if (r != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An empty result stands for failure; that is why the callers handle empty input before
        // calling.
        if (!lenient)
            return {};
        // Lenient: the replacement is written, one input byte is skipped, and conversion goes on.
        out.append(replacement);
        ++src;
        --srcLeft;
    }
    return out;
}

// The bytes are taken as QChar units as they are, size / 2 of them.
QString fromUtf16Le(const QByteArray& utf16) {
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace

QString CodePage::decode(const QByteArray& bytes, int codePage) {
    if (bytes.isEmpty())
        return {};
    // Code page 0 is read as 1252.
    if (codePage == 0 || codePage == 1252) {
        // Latin-1 differs from 1252 only in 0x80-0x9f, which iconv handles.
        codePage = 1252;
    }
    const QByteArray utf16 =
        convert(iconvName(codePage), "UTF-16LE", bytes, true, QByteArray("\xfd\xff", 2));
    // The input is not empty and lenient conversion always writes something, so an empty result
    // means no converter opened; Latin-1 gives one character per byte.
    if (utf16.isEmpty())
        return QString::fromLatin1(bytes);
    return fromUtf16Le(utf16);
}

std::optional<QString> CodePage::decodeExactly(const QByteArray& bytes, int codePage) {
    // An empty input is empty text, not a failure, since convert's empty result would otherwise
    // read as one.
    if (bytes.isEmpty())
        return QString();
    const QByteArray utf16 = convert(iconvName(codePage), "UTF-16LE", bytes, false, {});
    if (utf16.isEmpty())
        return std::nullopt;
    return fromUtf16Le(utf16);
}

QByteArray CodePage::encode(const QString& text, int codePage) {
    if (text.isEmpty())
        return {};
    // The string's UTF-16 units viewed as bytes, 2 per unit.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("UTF-16LE", iconvName(codePage), utf16, false, {});
}

// Any charset not listed gives 0, which decode treats as 1252.
int CodePage::forCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

} // namespace platform::richtext
