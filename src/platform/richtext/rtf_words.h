#pragma once

#include <QByteArrayView>

namespace platform::richtext {

// The control words the RTF reader acts on. A word is looked up once, and
// spellings that act alike share a value.
enum class RtfWord : unsigned char {
    Unknown,
    // destinations
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    Picture,
    FieldInstruction,
    FieldResult, // \fldrslt, \shppict
    ParagraphNumbering,
    LevelText,
    UnicodeAlternative,
    UnicodeText,
    SkippedDestination, // headers, footnotes, objects, style sheet ...
    // document
    Bin,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    // font and colour tables
    Font,
    FontCharset,
    CodePage,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline, // \ul, \uld, \uldb, \ulw, \uldash
    UnderlineNone,
    Strike,
    DoubleByte,
    SingleByte, // \loch, \hich, \rtlch, \ltrch
    AssociatedFont,
    AssociatedBold,
    AssociatedItalic,
    Up,
    Down,
    Super,
    Sub,
    NoSuperSub,
    Foreground,
    Background, // \cb, \highlight, \chcbpat
    // paragraphs
    Pard,
    PageBreakBefore,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Justify,
    Li,
    Lin,
    Ri,
    Rin,
    Fi,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabRight,
    TabCenter,
    TabDecimal,
    TabPosition,
    ListOverride,    // \ls
    ListLevelNumber, // \ilvl
    // tables
    InTable,
    TableDepth,
    RowDefaults,
    RowWidthUnit, // \trftsWidth
    RowWidth,     // \trwWidth
    CellEdge,
    CellMergeFirst,
    CellMerged,
    CellVMergeFirst,
    CellVMerged,
    CellBackground,
    Cell, // \cell, \nestcell
    Row,
    // list table
    List,
    ListLevel,
    ListId,
    LevelNumbering, // \levelnfc, \levelnfcn
    // pictures
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    // WordPad's numbering
    NumberingBullet,
    NumberingDecimal, // \pnlvlbody, \pndec
    // characters written as words
    UnicodeChar,
    Par, // \par, \sect
    Page,
    Line,
    Tab,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Space, // \emspace, \enspace, \qmspace
};

RtfWord rtfWord(QByteArrayView word);

} // namespace platform::richtext
