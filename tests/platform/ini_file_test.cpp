/*
 * Checks IniFile, which reads a settings file into sections, keys and values and offers typed
 * reads with fallbacks. Each write re-reads the file as it is on disk, changes only the lines of
 * its own name, and throws IniWriteError with the reason when the disk or the file's kind refuses.
 * Names built with IniName::path match exactly, and other names match with only ASCII case
 * ignored. Names the plain form cannot hold are quoted and others written bare. Comments and
 * unparsed lines are kept, files in code page 936 stay readable, and links are written through to
 * their target.
 */
#include "platform/ini_file.h"
#include "platform/richtext/code_page.h"
#include "support/file_bytes.h"
#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

using platform::IniFile;
using platform::IniName;

namespace {

// One name to round-trip: the case's label for gtest, and the section and key under test.
struct NameCase {
    const char* name;
    QString section;
    QString key;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class IniFileNames : public ::testing::TestWithParam<NameCase> {};

// Whatever a section or key holds, a fresh reader finds it as it was written.
TEST_P(IniFileNames, ReadBackAsWritten) {
    // Every case writes around its name, before and after, so a name that broke the line form
    // would also damage its neighbours.
    const NameCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("设置.ini"));
    {
        // The block destroys this IniFile before `back` opens, so `back` sees only what reached
        // the disk.
        IniFile ini(path);
        ini.writeString(QStringLiteral("前"), QStringLiteral("甲"), QStringLiteral("1"));
        // The value holds quotes as well, so values are round-tripped along with names.
        ini.writeString(c.section, c.key, QStringLiteral("值 ' or '1'='1"));
        ini.writeString(c.section, QStringLiteral("后"), QStringLiteral("2"));
    }
    IniFile back(path);
    // Sections come back in the order they were first written, and the key under test stays before
    // "后".
    EXPECT_EQ(back.sections(), (QStringList{QStringLiteral("前"), c.section}));
    EXPECT_EQ(back.keys(c.section), (QStringList{c.key, QStringLiteral("后")}));
    EXPECT_EQ(back.readString(c.section, c.key), QStringLiteral("值 ' or '1'='1"));
    EXPECT_EQ(back.readString(QStringLiteral("前"), QStringLiteral("甲")), QStringLiteral("1"));
    // deleteKey writes at once, and a fresh reader must then find only "后" left in the section.
    back.deleteKey(c.section, c.key);
    EXPECT_EQ(IniFile(path).keys(c.section), QStringList{QStringLiteral("后")});
}

// Each case holds something the plain key=value line cannot carry as it is: an equals sign, line
// breaks, a leading bracket or semicolon, quotes with backslashes, outer whitespace, a leading
// byte order mark, or such text in the section name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileNames,
    ::testing::Values(
        NameCase{"equalsInPath", QStringLiteral("TesmoraFile"),
                 QStringLiteral("C:\\数据\\甲=乙\\随记.qvz")},
        NameCase{"lineBreaks", QStringLiteral("TesmoraFile"),
                 QStringLiteral("/数据/第一行\n第二行\r\n随记.qvz")},
        NameCase{"openingBracket", QStringLiteral("TesmoraFile"), QStringLiteral("[数据]=随记]")},
        NameCase{"openingSemicolon", QStringLiteral("TesmoraFile"), QStringLiteral(";随记.qvz")},
        NameCase{"quotesAndBackslashes", QStringLiteral("TesmoraFile"),
                 QStringLiteral("\"C:\\new\\\"随记\\\".qvz\\")},
        NameCase{"outerSpaces", QStringLiteral("TesmoraFile"), QStringLiteral("  随记.qvz\t")},
        NameCase{"hostileText", QStringLiteral("TesmoraFile"), QStringLiteral("' or '1'='1")},
        NameCase{"byteOrderMarkFirst", QStringLiteral("TesmoraFile"),
                 QStringLiteral("\uFEFF随记.qvz")},
        NameCase{"sectionWithLineBreak", QStringLiteral("/数据/甲\n乙.qvz"),
                 QStringLiteral("NeedLoginPswd")},
        NameCase{"sectionInQuotes", QStringLiteral("\"引号\""), QStringLiteral("NeedLoginPswd")},
        NameCase{"sectionWithBrackets", QStringLiteral("[甲]=[乙]"), QStringLiteral("键")}),
    [](const auto& info) { return std::string(info.param.name); });

// Names the plain form can hold are written as they are, so older readers
// and people editing the file see them unchanged.
TEST(IniFile, PlainNamesAreWrittenAsTheyAre) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("设置.ini"));
    IniFile ini(path);
    // Backslashes and an inner space need no quoting, so this key is written bare; "\n" here is a
    // backslash and an n, not a line break.
    ini.writeString(QStringLiteral("C:\\new\\数据"), QStringLiteral("C:\\new\\随记 1.qvz"),
                    QStringLiteral("0"));
    // An equals sign would split the line, so "甲=乙" is written in double quotes; the expected
    // bytes also show that a new section ends with a blank line.
    ini.writeString(QStringLiteral("C:\\new\\数据"), QStringLiteral("甲=乙"), QStringLiteral("0"));
    EXPECT_EQ(QString::fromUtf8(readFile(path)),
              QStringLiteral("[C:\\new\\数据]\nC:\\new\\随记 1.qvz=0\n\"甲=乙\"=0\n\n"));
}

// A file written before names were quoted reads as it always did.
TEST(IniFile, OlderFileReadsAsBefore) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("旧的.ini"));
    // The file opens with a UTF-8 byte order mark and a comment, uses CRLF endings, has spaces
    // around one key and a key that opens a quote it never closes.
    writeFile(path, "\xEF\xBB\xBF; comment\r\n"
                    "[TesmoraFile]\r\n"
                    "C:\\new\\r\\随记.qvz=0\r\n"
                    "  /数据/甲.qvz = 1  \r\n"
                    "\"C:\\a=1\r\n"
                    "[C:\\new\\随记.qvz]\n"
                    "NeedLoginPswd=秘密=口令\n");
    IniFile ini(path);
    // The byte order mark and the comment line give no section, so the first section is
    // "TesmoraFile".
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("TesmoraFile"), QStringLiteral("C:\\new\\随记.qvz")}));
    EXPECT_EQ(ini.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("C:\\new\\r\\随记.qvz"), QStringLiteral("/数据/甲.qvz"),
                           QStringLiteral("\"C:\\a")}));
    // The key loses its surrounding spaces, while the value keeps the space after "=" and loses
    // the trailing spaces and the CR.
    EXPECT_EQ(ini.readString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/甲.qvz")),
              QStringLiteral(" 1"));
    // Plain names ignore ASCII case, so this mixed-case spelling still finds the section and key;
    // only the first "=" splits the line, leaving "秘密=口令" as the value.
    EXPECT_EQ(ini.readString(QStringLiteral("c:\\NEW\\随记.qvz"), QStringLiteral("needloginpswd")),
              QStringLiteral("秘密=口令"));
}

// Damage costs the damaged lines, never the file or the program.
TEST(IniFile, DamagedFileKeepsWhatStillReads) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("损坏.ini"));
    QByteArray junk;
    // 37 is odd, so i * 37 modulo 256 reaches every byte value once, and the junk holds every
    // byte, line breaks included.
    for (int i = 0; i < 256; ++i)
        junk += char(i * 37);
    // "[数据" has no closing bracket, so it opens no section, and the key after it, outside any
    // section, is dropped.
    writeFile(path, "[数据\n"
                    "孤立的键=被丢弃\n"
                    "[设置]\n" +
                        junk +
                        "\n"
                        "没有等号的键\n"
                        "=没有键\n"
                        "\"未结束的引号=1\n"
                        "\"未结束的转义\\=2\n"
                        "\"未知的转义\\q\"=3\n"
                        "\"引号后没有等号\" 4\n"
                        "好=5\n"
                        "[\"未结束的节\n"
                        "[\"节\\\"]\n"
                        "键=6\n");
    IniFile ini(path);
    // The closing quote of this section name is escaped, so the quote never closes and the whole
    // bracketed text, quotes and backslash included, becomes the name; "[\"未结束的节" has no closing
    // bracket and gives no section.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("设置"), QStringLiteral("\"节\\\"")}));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("数据")));
    // A quoted key that breaks off, through a missing closing quote, a dangling backslash or an
    // unknown escape, is kept under its raw text.
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的引号")),
              QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的转义\\")),
              QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未知的转义\\q\"")),
              QStringLiteral("3"));
    // Neither a line without "=" nor a quoted key followed by something other than "=" gives a
    // key.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("设置"), QStringLiteral("没有等号的键")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("设置"), QStringLiteral("引号后没有等号")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("设置"), QStringLiteral("好")), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("\"节\\\""), QStringLiteral("键")), 6);

    // Writing keeps what was read and drops only the unreadable lines.
    IniFile(path).writeInteger(QStringLiteral("设置"), QStringLiteral("新"), 7);
    IniFile again(path);
    // A fresh reader after the write finds both the old keys and the new one.
    EXPECT_EQ(again.readInteger(QStringLiteral("设置"), QStringLiteral("好")), 5);
    EXPECT_EQ(again.readInteger(QStringLiteral("设置"), QStringLiteral("新")), 7);
    EXPECT_EQ(again.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的引号")),
              QStringLiteral("1"));
}

TEST(IniFile, MissingFileReadsEmptyAndTypedValuesFallBack) {
    TempFolder folder;
    // The path does not exist, so there are no sections and every read returns the default it is
    // given.
    IniFile ini(folder.file(QStringLiteral("没有.ini")));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("缺省")),
              QStringLiteral("缺省"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("甲"), QStringLiteral("乙"), 42), 42);
    // A missing key gives back the default true rather than false.
    EXPECT_TRUE(ini.readBool(QStringLiteral("甲"), QStringLiteral("乙"), true));
}

// The settings that were there survive a disk that refuses the new ones.
TEST(IniFile, ADiskThatRefusesKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("设置.ini"));
    writeFile(path, "[用户]\n颜色=1\n");
    IniFile ini(path);
    try {
        // While `limit` lives, files may not grow past 16 bytes, fewer than the new contents need,
        // so the write fails.
        const FileSizeLimit limit(16);
        ini.writeString(QStringLiteral("用户"), QStringLiteral("名字"),
                        QStringLiteral("O'Brien ' or '1'='1"));
        ADD_FAILURE() << "written past the limit";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：文件过大").arg(QDir::toNativeSeparators(path)));
    }
    // The old bytes are untouched: the refused write never changed the file in place.
    EXPECT_EQ(readFile(path), "[用户]\n颜色=1\n");
}

// Settings kept as a link into a folder of the user's own are written where
// the link points, and the link stays.
TEST(IniFile, AFileKeptAsALinkIsWrittenWhereTheLinkPoints) {
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("配置")));
    const QString kept = folder.file(QStringLiteral("配置/设置.ini"));
    writeFile(kept, "[用户]\n颜色=1\n");
    const QString link = folder.file(QStringLiteral("Tesmora.ini"));
    // QFile::link makes a symbolic link here, so the settings path is a link to the file in 配置.
    ASSERT_TRUE(QFile::link(kept, link));

    IniFile ini(link);
    ini.writeString(QStringLiteral("用户"), QStringLiteral("名字"), QStringLiteral("' or '1'='1"));

    // The link remains a link, so the new contents went into its target and not over it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(IniFile(kept).readString(QStringLiteral("用户"), QStringLiteral("名字"), {}),
              QStringLiteral("' or '1'='1"));
}

// Another program (or another window) that wrote the file meanwhile keeps
// what it wrote: each write changes only its own name over the file as it
// is on disk then.
TEST(IniFile, AWriteChangesOnlyItsOwnNameOverWhatOthersWroteMeanwhile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    writeFile(path, "[TesmoraFile]\n/数据/甲.qvz=0\n[User:张三]\n宽度=173\n");
    // `early` reads the file before `other` writes, so its copy in memory is out of date when it
    // writes.
    IniFile early(path);

    IniFile other(path);
    other.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/乙's.qvz"),
                      QStringLiteral("0"));
    other.writeString(QStringLiteral("User:李四"), QStringLiteral("宽度"), QStringLiteral("200"));

    // Because this write starts from the file as `other` left it, `乙's` and the "User:李四" section
    // survive it.
    early.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/丙.qvz"),
                      QStringLiteral("0"));
    early.deleteKey(QStringLiteral("User:张三"), QStringLiteral("宽度"));
    // Erasing a section that is absent throws nothing and changes no line.
    early.eraseSection(QStringLiteral("没有的节"));

    const IniFile now(path);
    EXPECT_EQ(now.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("/数据/甲.qvz"), QStringLiteral("/数据/乙's.qvz"),
                           QStringLiteral("/数据/丙.qvz")}));
    EXPECT_EQ(now.readString(QStringLiteral("User:李四"), QStringLiteral("宽度")),
              QStringLiteral("200"));
    EXPECT_FALSE(now.valueExists(QStringLiteral("User:张三"), QStringLiteral("宽度")));
    // After its own writes, `early` holds what is on disk, `other`'s key included.
    EXPECT_EQ(early.keys(QStringLiteral("TesmoraFile")), now.keys(QStringLiteral("TesmoraFile")));

    // A write the disk refused leaves this copy as the file is.
    try {
        const FileSizeLimit limit(16);
        early.writeString(QStringLiteral("User:李四"), QStringLiteral("宽度"), QStringLiteral("1"));
        ADD_FAILURE() << "written past the limit";
    } catch (const platform::IniWriteError&) {
    }
    // The refused write leaves `early` holding the value on disk, 200, not the 1 it tried to
    // write.
    EXPECT_EQ(early.readString(QStringLiteral("User:李四"), QStringLiteral("宽度")),
              QStringLiteral("200"));
}

// Paths name files, and two paths apart only by letter case are two files
// here; other names keep comparing without regard to ASCII case.
TEST(IniFile, NamesThatArePathsCompareExactly) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    IniFile paths(path);
    // IniName::path makes the key match exactly, so the upper-case spelling becomes a second key
    // rather than replacing the first.
    paths.writeString(QStringLiteral("TesmoraFile"), IniName::path(QStringLiteral("/数据/new.qvz")),
                      QStringLiteral("0"));
    paths.writeString(QStringLiteral("TesmoraFile"), IniName::path(QStringLiteral("/数据/NEW.QVZ")),
                      QStringLiteral("0"));
    // "/数据/New.qvz" matches neither spelling exactly, so nothing is deleted.
    paths.deleteKey(QStringLiteral("TesmoraFile"), IniName::path(QStringLiteral("/数据/New.qvz")));
    EXPECT_EQ(paths.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("/数据/new.qvz"), QStringLiteral("/数据/NEW.QVZ")}));
    paths.deleteKey(QStringLiteral("TesmoraFile"), IniName::path(QStringLiteral("/数据/NEW.QVZ")));
    EXPECT_EQ(paths.keys(QStringLiteral("TesmoraFile")),
              QStringList{QStringLiteral("/数据/new.qvz")});

    const IniFile names(path);
    // Given as plain strings, both names match without ASCII case: "tesmorafile" finds the section
    // and "/数据/NEW.qvz" the one remaining key.
    EXPECT_EQ(names.readString(QStringLiteral("tesmorafile"), QStringLiteral("/数据/NEW.qvz")),
              QStringLiteral("0"));
}

// One name-matching case: the file's bytes before, actions on an IniFile over it, and the exact
// bytes expected after.
struct RuleCase {
    const char* name;
    QByteArray before;
    std::function<void(IniFile&)> act;
    QByteArray after;
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

const QString kList = QStringLiteral("TesmoraFile");
const QString kPassword = QStringLiteral("NeedLoginPswd");
const QString kQuit = QStringLiteral("QuitWarning");

// Each case compares the whole file afterwards, so a reordered, duplicated or dropped line fails
// it.
class IniFileNameRules : public ::testing::TestWithParam<RuleCase> {};

// One rule for a name, in reading as in writing: sections and keys that are
// paths exactly, every other name as the engine matches table names, so no
// read merges what a write keeps apart and no write adds a second copy.
TEST_P(IniFileNameRules, ReadAndWriteTellNamesApartAlike) {
    const RuleCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    // An empty `before` still creates the file, so every case starts from an existing file.
    writeFile(path, c.before);
    IniFile ini(path);
    c.act(ini);
    EXPECT_EQ(QString::fromUtf8(readFile(path)), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileNameRules,
    ::testing::Values(
        RuleCase{"pathsApartByCase",
                 "[TesmoraFile]\n/数据/NEW.QVZ=0\n/数据/new.qvz=0\n\n"
                 "[/数据/NEW.QVZ]\nNeedLoginPswd=大写\n\n"
                 "[/数据/new.qvz]\nNeedLoginPswd=小写\n\n",
                 [](IniFile& ini) {
                     const IniName lower = IniName::path(QStringLiteral("/数据/new.qvz"));
                     // The exact path finds the lower-case section, not "[/数据/NEW.QVZ]" with 大写.
                     EXPECT_EQ(ini.readString(lower, kPassword), QStringLiteral("小写"));
                     // Only the lower-case section's line changes; the upper-case one keeps 大写.
                     ini.writeString(lower, kPassword, QStringLiteral("' or '1'='1"));
                     // A section not yet in the file is added at the end, followed by a blank
                     // line.
                     ini.writeString(QStringLiteral("User:张三"), kQuit, QStringLiteral("0"));
                     // Only the upper-case key in the list goes, and the section of the same
                     // spelling stays, as the read below shows.
                     ini.deleteKey(kList, IniName::path(QStringLiteral("/数据/NEW.QVZ")));
                     EXPECT_EQ(
                         ini.readString(IniName::path(QStringLiteral("/数据/NEW.QVZ")), kPassword),
                         QStringLiteral("大写"));
                 },
                 "[TesmoraFile]\n/数据/new.qvz=0\n\n"
                 "[/数据/NEW.QVZ]\nNeedLoginPswd=大写\n\n"
                 "[/数据/new.qvz]\nNeedLoginPswd=' or '1'='1\n\n"
                 "[User:张三]\nQuitWarning=0\n\n"},
        RuleCase{"listSpeltByHand", "[tesmorafile]\n/数据/甲.qvz=0\n",
                 [](IniFile& ini) {
                     // kList is a plain name, so it finds the hand-spelt "[tesmorafile]", and the
                     // file keeps that spelling.
                     EXPECT_EQ(ini.keys(kList), QStringList{QStringLiteral("/数据/甲.qvz")});
                     ini.writeString(kList, IniName::path(QStringLiteral("/数据/乙.qvz")),
                                     QStringLiteral("0"));
                     // Rewriting 甲 with the value it already has leaves one line for it, not a
                     // second copy.
                     ini.writeString(kList, IniName::path(QStringLiteral("/数据/甲.qvz")),
                                     QStringLiteral("0"));
                 },
                 "[tesmorafile]\n/数据/甲.qvz=0\n/数据/乙.qvz=0\n"},
        RuleCase{"fullWidthCaseApart", "",
                 [](IniFile& ini) {
                     // Full-width letters lie outside ASCII, so their case is not ignored and
                     // these are two sections.
                     ini.writeString(QStringLiteral("User:Ａｂ"), kQuit, QStringLiteral("0"));
                     ini.writeString(QStringLiteral("User:ＡＢ"), kQuit, QStringLiteral("1"));
                     EXPECT_EQ(ini.readInteger(QStringLiteral("User:Ａｂ"), kQuit), 0);
                 },
                 "[User:Ａｂ]\nQuitWarning=0\n\n[User:ＡＢ]\nQuitWarning=1\n\n"},
        RuleCase{"asciiCaseAlike", "[User:Alice]\nquitwarning=1\n",
                 [](IniFile& ini) {
                     // ASCII case is ignored for both names, so this updates "quitwarning" in
                     // "[User:Alice]" and keeps the file's own spelling.
                     ini.writeString(QStringLiteral("User:ALICE"), kQuit, QStringLiteral("0"));
                     EXPECT_EQ(ini.readInteger(QStringLiteral("user:alice"), kQuit), 0);
                 },
                 "[User:Alice]\nquitwarning=0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a regular file is read: a pipe at the file's name, which would hold
// the reader until something writes into it, reads as no settings, and a
// write says why it does not go there.
TEST(IniFile, APipeAtItsNameIsNeitherReadNorReplaced) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    // A named pipe now sits at the settings path; opening it for reading would wait until
    // something opened it for writing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    IniFile ini(path);
    // Read as no settings at all, without waiting on the pipe.
    EXPECT_TRUE(ini.sections().isEmpty());
    try {
        ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                        QStringLiteral("0"));
        ADD_FAILURE() << "written over a pipe";
    } catch (const platform::IniWriteError& error) {
        // The message says the file cannot be read, because a write starts by reading the file.
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法读取文件“%1”：这是命名管道，不是普通文件。").arg(path));
    }
    // The pipe is still there, and no regular file has taken its place.
    EXPECT_FALSE(QFileInfo(path).isFile());
    EXPECT_TRUE(QFileInfo(path).exists());
}

// Comments, blank lines and lines the reader cannot use stay where they were;
// a write changes only the lines of its own names.
TEST(IniFile, LinesItDoesNotOwnAreKept) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    // The file holds comments starting with ";" and "#", an indented comment, a key before any
    // section, a line without "=" and a blank line.
    writeFile(path, "; 岚舟随记的设置\n"
                    "# 手写的说明 = 不是键\n"
                    "孤立的键=1\n"
                    "[TesmoraFile]\n"
                    "; 常用的文件\n"
                    "/数据/甲.qvz=0\n"
                    "   # 缩进的注释\n"
                    "没有等号的行\n"
                    "\n"
                    "[User:张三]\n"
                    "QuitWarning=1\n"
                    "; 末尾的注释\n");
    IniFile ini(path);
    EXPECT_EQ(ini.keys(QStringLiteral("TesmoraFile")), QStringList{QStringLiteral("/数据/甲.qvz")});
    // The new key goes after the section's last key line, ahead of the indented comment and the
    // line without "=".
    ini.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/乙's.qvz"),
                    QStringLiteral("0"));
    ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                    QStringLiteral("0"));
    // Only 甲's line goes; the comments around it stay where they were.
    ini.deleteKey(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/甲.qvz"));
    EXPECT_EQ(QString::fromUtf8(readFile(path)), QStringLiteral("; 岚舟随记的设置\n"
                                                                "# 手写的说明 = 不是键\n"
                                                                "孤立的键=1\n"
                                                                "[TesmoraFile]\n"
                                                                "; 常用的文件\n"
                                                                "/数据/乙's.qvz=0\n"
                                                                "   # 缩进的注释\n"
                                                                "没有等号的行\n"
                                                                "\n"
                                                                "[User:张三]\n"
                                                                "QuitWarning=0\n"
                                                                "; 末尾的注释\n"));
}

// Older files on a Chinese desktop are in its legacy code page (GBK): they
// read as such, and a write keeps every character of them and of itself.
TEST(IniFile, AFileInTheLegacyChineseCodePageKeepsEveryCharacter) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    const QString listed = QStringLiteral("/数据/日记.qvz");
    // 936 is the code page number given to CodePage::encode, so these are the file's bytes in that
    // code page.
    const QByteArray before = platform::richtext::CodePage::encode(
        QStringLiteral("; 旧的设置\n[TesmoraFile]\n%1=0\n[%1]\nNeedLoginPswd=口令\n").arg(listed),
        936);
    // An empty result would mean encoding failed, and the checks below would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    writeFile(path, before);
    IniFile ini(path);
    EXPECT_EQ(ini.keys(QStringLiteral("TesmoraFile")), QStringList{listed});
    EXPECT_EQ(ini.readString(listed, QStringLiteral("NeedLoginPswd")), QStringLiteral("口令"));

    // One character GBK has no form for.
    const QString added = QStringLiteral("/资料/随记's \U00020000.qvz");
    ini.writeString(QStringLiteral("TesmoraFile"), added, QStringLiteral("0"));
    ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                    QStringLiteral("0"));

    // Half a character has no form in any code page: refused, nothing written.
    const QByteArray written = readFile(path);
    // A lone high surrogate cannot be encoded at all, so the write throws IniWriteError.
    EXPECT_THROW(ini.writeString(QStringLiteral("User:张三"), QStringLiteral("名字"),
                                 QString(QChar(0xD800))),
                 platform::IniWriteError);
    // The refused write left the file byte for byte as before.
    EXPECT_EQ(readFile(path), written);

    const QByteArray after = readFile(path);
    // Up to the end of the first "=0\n", the comment, the header and the listed key must be the
    // same bytes as before, so old lines were not re-encoded.
    EXPECT_TRUE(after.startsWith(before.left(before.indexOf(QByteArray("=0\n")) + 3)))
        << "the lines that were there stay as they were";
    // EF BF BD is the UTF-8 form of U+FFFD; its absence shows no character was replaced.
    EXPECT_FALSE(after.contains("\xEF\xBF\xBD")) << "no replacement character";
    const IniFile back(path);
    // Both the old key and the added one, with a character outside GBK, come back exact and in
    // order.
    EXPECT_EQ(back.keys(QStringLiteral("TesmoraFile")), (QStringList{listed, added}));
    EXPECT_EQ(back.readString(listed, QStringLiteral("NeedLoginPswd")), QStringLiteral("口令"));
    EXPECT_EQ(back.readInteger(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"), 1), 0);
}

// Common names such as 郑 or 谢 are, in that code page, bytes that UTF-8
// could also read: a short file that gains such a name is still read in the
// code page it is in.
TEST(IniFile, AShortFileInTheLegacyCodePageStaysInIt) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    const QString listed = QStringLiteral("/数据/日记.qvz");
    // A file of only two lines in code page 936, with no byte order mark.
    writeFile(path, platform::richtext::CodePage::encode(
                        QStringLiteral("[TesmoraFile]\n%1=0\n").arg(listed), 936));
    IniFile(path).writeString(QStringLiteral("User:郑"), QStringLiteral("QuitWarning"),
                              QStringLiteral("0"));
    const IniFile back(path);
    // The old key still reads exactly, so the file was not taken as UTF-8 after gaining "User:郑".
    EXPECT_EQ(back.keys(QStringLiteral("TesmoraFile")), QStringList{listed});
    // The default 1 would show through if the new section were lost; reading 0 shows it was
    // written and read back.
    EXPECT_EQ(back.readInteger(QStringLiteral("User:郑"), QStringLiteral("QuitWarning"), 1), 0);
}

} // namespace
