#pragma once

#include "platform/richtext/rtf_words.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>

namespace platform::richtext {

// Where an RTF group's text goes.
enum class RtfDest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    Picture,
    FieldInstruction,
    ParagraphNumbering,
    LevelText,
    UnicodeAlternative,
};

// What an RTF group carries: a group starts with its parent's state and
// leaves it as it was when it ends.
struct RtfState {
    RtfDest dest = RtfDest::Text;
    bool owner = false; // this group opened `dest`
    QTextCharFormat ch;
    int font = -1;
    int uc = 1;
    QTextBlockFormat para;
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool inTable = false;
    int list = -1;
    int listLevel = 0;
    QString href;
    // After \dbch the associated properties (\ab, \ai) are the CJK text's.
    bool doubleByte = false;
    int doubleByteFont = -1;

    // Character words that need no font table; true when `w` was one.
    bool characterWord(RtfWord w, bool hasParam, int p, const QList<QColor>& colours);
    // Paragraph words; true when `w` was one.
    bool paragraphWord(RtfWord w, int p);
    // The paragraph format, with its line spacing and tab stops.
    QTextBlockFormat blockFormat() const;
};

} // namespace platform::richtext
