#pragma once

#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_words.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTextListFormat>

#include <optional>

namespace platform::richtext {

// The list table of an RTF file (\listtable, \listoverridetable) and
// WordPad's paragraph numbering (\pn), turned into list formats.
class RtfLists {
public:
    // Keys standing in for WordPad's numbering, which has no list table.
    static constexpr int kPnBullet = -100;
    static constexpr int kPnDecimal = -101;

    // A word inside \listtable; `depth` is the reader's group depth.
    void listWord(RtfWord word, int value, int depth);
    // The text of the level being read: its marker, or its number between
    // what comes before and after it.
    void levelText(const QString& text);
    // A word inside \listoverridetable.
    void overrideWord(RtfWord word, int value);
    // The format of the list a paragraph's \ls (or \pn key) and \ilvl name.
    QTextListFormat format(int key, int level) const;

private:
    struct Level {
        int nfc = 0;
        int left = 0;  // twips
        int first = 0; // twips, negative for a hanging marker
        QString text;  // \leveltext: a length, then characters and number places
    };
    struct Definition {
        int id = 0;
        QList<Level> levels;
    };
    // Inside a {\listlevel ...} group, which ends when the depth drops below it.
    bool inLevel(int depth) const { return m_levelDepth > 0 && depth >= m_levelDepth; }

    QList<Definition> m_definitions;
    int m_levelDepth = 0;
    QHash<int, int> m_overrides; // \ls -> \listid
    int m_overrideList = 0;
};

// One {\pict ...} group: PNG and JPEG pictures from hex or \bin data,
// bounded in size; other kinds are skipped.
class RtfPicture {
public:
    // No picture is shown wider or taller than this, in pixels.
    static constexpr int kMaxShownSide = 32767;

    void word(RtfWord word, int value);
    void hexDigit(char c, qsizetype limit);
    void binary(const char* data, qint64 size, qsizetype limit);
    // The picture as a run in `format`, when it is one we show.
    std::optional<RtfRun> run(const QTextCharFormat& format) const;

private:
    QByteArray m_data;
    int m_nibble = -1;
    int m_w = 0, m_h = 0, m_wGoal = 0, m_hGoal = 0, m_scaleX = 100, m_scaleY = 100;
    bool m_tooLarge = false;
};

// The value of a hex digit, -1 for any other character.
int rtfHexValue(char c);

} // namespace platform::richtext
