/*
 * Turns the stateful parts of an RTF reader into toolkit values. RtfLists takes list-table words
 * and level texts as they are read, and override-table words that map override numbers to list
 * ids; format() then turns a paragraph's list key and level into a QTextListFormat. RtfPicture
 * collects one picture's size words and its bytes, given in hex or binary and capped by the
 * caller's limit, and run() yields a picture run, or nothing if the bytes are too many or of no
 * kind Pictures knows.
 */
#include "platform/richtext/rtf_parts.h"

#include "platform/richtext/list_style.h"
#include "platform/richtext/pictures.h"

#include <algorithm>

namespace platform::richtext {

namespace {

// 23 and 255 give a disc, 1 to 4 give Roman or alphabetic numbering, and any other code, unknown
// ones included, gives decimal.
QTextListFormat::Style styleForNfc(int nfc) {
    switch (nfc) {
    case 23:
    case 255:
        return QTextListFormat::ListDisc;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// The bullet style whose marker is `c`, as Word, LibreOffice and we write it
// (Word's circle is an "o", its square a Wingdings character).
QTextListFormat::Style bulletStyle(QChar c) {
    switch (c.unicode()) {
    case 'o':
    case 0x25cb:
    case 0x25e6:
        return QTextListFormat::ListCircle;
    case 0x25a0:
    case 0x25aa:
    case 0xf0a7:
    case 0xf06e:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// The marker a level's text gives `f`: the kind of bullet, or what stands
// before and after the number of the level.
void applyLevelText(QTextListFormat& f, const QString& text) {
    if (text.isEmpty())
        return;
    // The first character's code is the marker's length: with code 3 followed by "(", place 0 and
    // ")", the marker is those three characters. A length past the end just takes what is there.
    const QString marker = text.mid(1, text.front().unicode());
    if (!ListStyle::numbered(f.style())) {
        if (!marker.isEmpty())
            f.setStyle(bulletStyle(marker.front()));
        return;
    }
    // Number places are the characters 0 to 8, one for each level shown.
    const auto isPlace = [](QChar c) { return c.unicode() < ListStyle::kLevels; };
    // The prefix is whatever comes before the first place and the suffix whatever comes after the
    // last, so the "(" and ")" above become prefix and suffix. Any text between places is dropped.
    // A marker with no place keeps the format's own prefix and suffix.
    const auto first = std::find_if(marker.begin(), marker.end(), isPlace);
    if (first == marker.end())
        return;
    const auto last = std::find_if(marker.rbegin(), marker.rend(), isPlace).base();
    f.setNumberPrefix(QString(marker.begin(), first - marker.begin()));
    f.setNumberSuffix(QString(last, marker.end() - last));
}

} // namespace

int rtfHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any character that is not a hex digit gives -1, and callers skip it.
    return -1;
}

void RtfLists::listWord(RtfWord w, int p, int depth) {
    if (w == RtfWord::List) {
        // Each list definition starts afresh, and its level depth is reset until a level opens.
        m_definitions.append(Definition());
        m_levelDepth = 0;
    } else if (w == RtfWord::ListLevel && !m_definitions.isEmpty()) {
        m_definitions.last().levels.append(Level());
        m_levelDepth = depth;
    } else if (m_definitions.isEmpty()) {
        return;
    } else if (w == RtfWord::ListId && !inLevel(depth)) {
        m_definitions.last().id = p;
    } else if (inLevel(depth) && !m_definitions.last().levels.isEmpty()) {
        Level& level = m_definitions.last().levels.last();
        if (w == RtfWord::LevelNumbering)
            level.nfc = p;
        else if (w == RtfWord::Li)
            level.left = p;
        else if (w == RtfWord::Fi)
            level.first = p;
    }
}

void RtfLists::levelText(const QString& text) {
    if (!m_definitions.isEmpty() && !m_definitions.last().levels.isEmpty())
        m_definitions.last().levels.last().text = text;
}

void RtfLists::overrideWord(RtfWord w, int p) {
    // The override's list id must come before its override number, since the number maps to the
    // last id seen.
    if (w == RtfWord::ListId)
        m_overrideList = p;
    else if (w == RtfWord::ListOverride)
        m_overrides.insert(p, m_overrideList);
}

QTextListFormat RtfLists::format(int key, int level) const {
    if (key == kPnBullet)
        return ListStyle::make(QTextListFormat::ListDisc);
    if (key == kPnDecimal)
        return ListStyle::make(QTextListFormat::ListDecimal);
    // A key with no override is taken as a list id itself.
    const int id = m_overrides.value(key, key);
    for (const Definition& def : m_definitions) {
        if (def.id != id || def.levels.isEmpty())
            continue;
        // A level the definition lacks falls back to its first level.
        const Level& l = def.levels.value(level, def.levels.first());
        const int left = l.left / kTwipsPerPixel;
        // Twips become pixels; the first-line indent is figured in 64 bits and clamped at 0. For
        // example, a left of 720 and a first of -360 give 48 and 24.
        QTextListFormat f =
            ListStyle::make(styleForNfc(l.nfc), left,
                            int(qMax(qint64(0), (qint64(l.left) + l.first) / kTwipsPerPixel)));
        applyLevelText(f, l.text);
        ListStyle::setLevel(f, level);
        return f;
    }
    // A key that matches no definition still gives a plain disc list.
    return ListStyle::make(QTextListFormat::ListDisc);
}

void RtfPicture::word(RtfWord w, int p) {
    switch (w) {
    case RtfWord::PictureWidth:
        m_w = p;
        break;
    case RtfWord::PictureHeight:
        m_h = p;
        break;
    case RtfWord::PictureGoalWidth:
        m_wGoal = p;
        break;
    case RtfWord::PictureGoalHeight:
        m_hGoal = p;
        break;
    case RtfWord::PictureScaleX:
        // Scales are percentages held to 1..1000, so a zero or negative scale cannot shrink a
        // picture to nothing.
        m_scaleX = qBound(1, p, 1000);
        break;
    case RtfWord::PictureScaleY:
        m_scaleY = qBound(1, p, 1000);
        break;
    default:
        break;
    }
}

void RtfPicture::hexDigit(char c, qsizetype limit) {
    const int v = rtfHexValue(c);
    if (v < 0 || m_tooLarge)
        return;
    if (m_nibble < 0) {
        m_nibble = v;
        return;
    }
    // The size is checked only once a byte is complete, so the data never goes over `limit`. Once
    // it is too large, every later digit is ignored.
    if (m_data.size() >= limit) {
        m_tooLarge = true;
        return;
    }
    m_data.append(char(m_nibble * 16 + v));
    m_nibble = -1;
}

void RtfPicture::binary(const char* data, qint64 size, qsizetype limit) {
    // A chunk that would cross the limit is dropped whole and marks the picture as too large.
    if (m_data.size() + size > limit)
        m_tooLarge = true;
    else
        m_data.append(data, size);
}

std::optional<RtfRun> RtfPicture::run(const QTextCharFormat& format) const {
    // The bytes tell the kind; a metafile or bitmap alternative has none we show.
    if (m_tooLarge || Pictures::kind(m_data).isEmpty())
        return std::nullopt;
    // In 64 bits: a hostile size times its scale overflows an int.
    const auto shown = [](int goal, int pixels, int scale) {
        // A goal size in twips wins over the pixel size. A goal of 1500 at a scale of 50 gives 100
        // * 50 / 100 = 50.
        const qint64 base = goal > 0 ? goal / kTwipsPerPixel : pixels;
        return int(qBound(qint64(0), base * scale / 100, qint64(kMaxShownSide)));
    };
    const QSize size(shown(m_wGoal, m_w, m_scaleX), shown(m_hGoal, m_h, m_scaleY));
    // If either side works out to 0, the run gets an empty QSize instead of a degenerate one.
    return RtfRun{{}, format, m_data, size.isValid() && !size.isEmpty() ? size : QSize()};
}

} // namespace platform::richtext
