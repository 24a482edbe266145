#include "platform/ini_file.h"
#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::IniFile;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct NameCase {
    const char* name;
    QString section;
    QString key;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class IniFileNames : public ::testing::TestWithParam<NameCase> {};

// Whatever a section or key holds, a fresh reader finds it as it was written.
TEST_P(IniFileNames, ReadBackAsWritten) {
    const NameCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("设置.ini"));
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("前"), QStringLiteral("甲"), QStringLiteral("1"));
        ini.writeString(c.section, c.key, QStringLiteral("值 ' or '1'='1"));
        ini.writeString(c.section, QStringLiteral("后"), QStringLiteral("2"));
    }
    IniFile back(path);
    EXPECT_EQ(back.sections(), (QStringList{QStringLiteral("前"), c.section}));
    EXPECT_EQ(back.keys(c.section), (QStringList{c.key, QStringLiteral("后")}));
    EXPECT_EQ(back.readString(c.section, c.key), QStringLiteral("值 ' or '1'='1"));
    EXPECT_EQ(back.readString(QStringLiteral("前"), QStringLiteral("甲")), QStringLiteral("1"));
    back.deleteKey(c.section, c.key);
    EXPECT_EQ(IniFile(path).keys(c.section), QStringList{QStringLiteral("后")});
}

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
    ini.writeString(QStringLiteral("C:\\new\\数据"), QStringLiteral("C:\\new\\随记 1.qvz"),
                    QStringLiteral("0"));
    ini.writeString(QStringLiteral("C:\\new\\数据"), QStringLiteral("甲=乙"), QStringLiteral("0"));
    EXPECT_EQ(QString::fromUtf8(readAll(path)),
              QStringLiteral("[C:\\new\\数据]\nC:\\new\\随记 1.qvz=0\n\"甲=乙\"=0\n\n"));
}

// A file written before names were quoted reads as it always did.
TEST(IniFile, OlderFileReadsAsBefore) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("旧的.ini"));
    writeAll(path, "\xEF\xBB\xBF; comment\r\n"
                   "[TesmoraFile]\r\n"
                   "C:\\new\\r\\随记.qvz=0\r\n"
                   "  /数据/甲.qvz = 1  \r\n"
                   "\"C:\\a=1\r\n"
                   "[C:\\new\\随记.qvz]\n"
                   "NeedLoginPswd=秘密=口令\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("TesmoraFile"), QStringLiteral("C:\\new\\随记.qvz")}));
    EXPECT_EQ(ini.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("C:\\new\\r\\随记.qvz"), QStringLiteral("/数据/甲.qvz"),
                           QStringLiteral("\"C:\\a")}));
    EXPECT_EQ(ini.readString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/甲.qvz")),
              QStringLiteral(" 1"));
    EXPECT_EQ(ini.readString(QStringLiteral("c:\\NEW\\随记.qvz"), QStringLiteral("needloginpswd")),
              QStringLiteral("秘密=口令"));
}

// Damage costs the damaged lines, never the file or the program.
TEST(IniFile, DamagedFileKeepsWhatStillReads) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("损坏.ini"));
    QByteArray junk;
    for (int i = 0; i < 256; ++i)
        junk += char(i * 37);
    writeAll(path, "[数据\n"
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
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("设置"), QStringLiteral("\"节\\\"")}));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("数据")));
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的引号")),
              QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的转义\\")),
              QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("设置"), QStringLiteral("\"未知的转义\\q\"")),
              QStringLiteral("3"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("设置"), QStringLiteral("没有等号的键")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("设置"), QStringLiteral("引号后没有等号")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("设置"), QStringLiteral("好")), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("\"节\\\""), QStringLiteral("键")), 6);

    // Writing keeps what was read and drops only the unreadable lines.
    IniFile(path).writeInteger(QStringLiteral("设置"), QStringLiteral("新"), 7);
    IniFile again(path);
    EXPECT_EQ(again.readInteger(QStringLiteral("设置"), QStringLiteral("好")), 5);
    EXPECT_EQ(again.readInteger(QStringLiteral("设置"), QStringLiteral("新")), 7);
    EXPECT_EQ(again.readString(QStringLiteral("设置"), QStringLiteral("\"未结束的引号")),
              QStringLiteral("1"));
}

TEST(IniFile, MissingFileReadsEmptyAndTypedValuesFallBack) {
    TempFolder folder;
    IniFile ini(folder.file(QStringLiteral("没有.ini")));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("缺省")),
              QStringLiteral("缺省"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("甲"), QStringLiteral("乙"), 42), 42);
    EXPECT_TRUE(ini.readBool(QStringLiteral("甲"), QStringLiteral("乙"), true));
}

// The settings that were there survive a disk that refuses the new ones.
TEST(IniFile, ADiskThatRefusesKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("设置.ini"));
    writeAll(path, "[用户]\n颜色=1\n");
    IniFile ini(path);
    try {
        const FileSizeLimit limit(16);
        ini.writeString(QStringLiteral("用户"), QStringLiteral("名字"),
                        QStringLiteral("O'Brien ' or '1'='1"));
        ADD_FAILURE() << "written past the limit";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：文件过大").arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_EQ(readAll(path), "[用户]\n颜色=1\n");
}

// Settings kept as a link into a folder of the user's own are written where
// the link points, and the link stays.
TEST(IniFile, AFileKeptAsALinkIsWrittenWhereTheLinkPoints) {
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("配置")));
    const QString kept = folder.file(QStringLiteral("配置/设置.ini"));
    writeAll(kept, "[用户]\n颜色=1\n");
    const QString link = folder.file(QStringLiteral("Tesmora.ini"));
    ASSERT_TRUE(QFile::link(kept, link));

    IniFile ini(link);
    ini.writeString(QStringLiteral("用户"), QStringLiteral("名字"), QStringLiteral("' or '1'='1"));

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
    writeAll(path, "[TesmoraFile]\n/数据/甲.qvz=0\n[User:张三]\n宽度=173\n");
    IniFile early(path);

    IniFile other(path);
    other.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/乙's.qvz"),
                      QStringLiteral("0"));
    other.writeString(QStringLiteral("User:李四"), QStringLiteral("宽度"), QStringLiteral("200"));

    early.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/丙.qvz"),
                      QStringLiteral("0"));
    early.deleteKey(QStringLiteral("User:张三"), QStringLiteral("宽度"));
    early.eraseSection(QStringLiteral("没有的节"));

    const IniFile now(path);
    EXPECT_EQ(now.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("/数据/甲.qvz"), QStringLiteral("/数据/乙's.qvz"),
                           QStringLiteral("/数据/丙.qvz")}));
    EXPECT_EQ(now.readString(QStringLiteral("User:李四"), QStringLiteral("宽度")),
              QStringLiteral("200"));
    EXPECT_FALSE(now.valueExists(QStringLiteral("User:张三"), QStringLiteral("宽度")));
    EXPECT_EQ(early.keys(QStringLiteral("TesmoraFile")), now.keys(QStringLiteral("TesmoraFile")));

    // A write the disk refused leaves this copy as the file is.
    try {
        const FileSizeLimit limit(16);
        early.writeString(QStringLiteral("User:李四"), QStringLiteral("宽度"), QStringLiteral("1"));
        ADD_FAILURE() << "written past the limit";
    } catch (const platform::IniWriteError&) {
    }
    EXPECT_EQ(early.readString(QStringLiteral("User:李四"), QStringLiteral("宽度")),
              QStringLiteral("200"));
}

// Paths name files, and two paths apart only by letter case are two files
// here; other names keep comparing without regard to case.
TEST(IniFile, NamesThatArePathsCompareExactly) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    IniFile paths(path, Qt::CaseSensitive);
    paths.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/new.qvz"),
                      QStringLiteral("0"));
    paths.writeString(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/NEW.QVZ"),
                      QStringLiteral("0"));
    paths.deleteKey(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/New.qvz"));
    EXPECT_EQ(paths.keys(QStringLiteral("TesmoraFile")),
              (QStringList{QStringLiteral("/数据/new.qvz"), QStringLiteral("/数据/NEW.QVZ")}));
    paths.deleteKey(QStringLiteral("TesmoraFile"), QStringLiteral("/数据/NEW.QVZ"));
    EXPECT_EQ(paths.keys(QStringLiteral("TesmoraFile")),
              QStringList{QStringLiteral("/数据/new.qvz")});

    const IniFile names(path);
    EXPECT_EQ(names.readString(QStringLiteral("tesmorafile"), QStringLiteral("/数据/NEW.qvz")),
              QStringLiteral("0"));
}

} // namespace
