/*
 * Checks the helpers that turn a stored file name into one usable in a local folder, tell runnable
 * files from others, word byte counts, read a file's name, size and modification time, and pick a
 * picture kind from a node's text. Most checks are table-driven: a case struct feeds a
 * parameterized test, and its PrintTo overload gives each case a readable label in gtest output.
 * The file-details tests write a real file in a temporary folder and set its time before reading
 * it back.
 */
#include "core/file_details.h"
#include "core/image_preview.h"
#include "core/stored_files.h"
#include "platform/db/error.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace core;

namespace {

struct NameCase {
    const char* stored;
    const char* cleaned;
};

// gtest calls this overload to label a failing case; the stored name alone is enough to find the
// row.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.stored << '"';
}

class CleanedNameTest : public ::testing::TestWithParam<NameCase> {};

// Besides the exact text, every result is checked for both separator kinds and for the
// parent-folder name, so no cleaned name can lead outside the target folder.
TEST_P(CleanedNameTest, LeavesNoWayOutOfTheFolder) {
    const QString cleaned = cleanedFileName(QString::fromUtf8(GetParam().stored));
    EXPECT_EQ(cleaned, QString::fromUtf8(GetParam().cleaned));
    EXPECT_FALSE(cleaned.contains(QLatin1Char('/')));
    EXPECT_FALSE(cleaned.contains(QLatin1Char('\\')));
    EXPECT_NE(cleaned, QStringLiteral(".."));
}

// Leading parent references and root slashes are dropped ("../../x" gives "x"), separators and
// control characters inside a name become underscores, and a name left empty or made only of dot
// references ("..", "./.", "") gets the fixed fallback. "..." and ".bashrc" are kept, since
// neither is a folder reference.
INSTANTIATE_TEST_SUITE_P(
    StoredNames, CleanedNameTest,
    ::testing::Values(NameCase{"需求.doc", "需求.doc"}, NameCase{"O Brien.txt", "O Brien.txt"},
                      NameCase{"../../x", "x"}, NameCase{"a/b", "a_b"},
                      NameCase{"..\\..\\Windows\\合同.txt", "Windows_合同.txt"},
                      NameCase{"/etc/passwd", "etc_passwd"}, NameCase{"..", "文件"},
                      NameCase{"./.", "文件"}, NameCase{"", "文件"},
                      NameCase{"行\n尾\t.txt", "行_尾_.txt"}, NameCase{"...", "..."},
                      NameCase{".bashrc", ".bashrc"}));

TEST(CleanedName, ALongNameIsCutToFitKeepingItsType) {
    // At three UTF-8 bytes each, 200 of these characters plus ".docx" make 605 bytes, well over
    // the 255 checked below, so the cut falls inside the stem while both ends are kept.
    const QString name = QString(200, QChar(0x6587)) + QStringLiteral(".docx");
    const QString cleaned = cleanedFileName(name);
    EXPECT_LE(cleaned.toUtf8().size(), 255);
    EXPECT_TRUE(cleaned.endsWith(QStringLiteral(".docx")));
    EXPECT_TRUE(cleaned.startsWith(QChar(0x6587)));
}

struct RunnableCase {
    const char* name;
    QByteArray head;
    bool runnable;
};

void PrintTo(const RunnableCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnableTest : public ::testing::TestWithParam<RunnableCase> {};

TEST_P(RunnableTest, ProgramsAndScriptsAreTold) {
    EXPECT_EQ(looksRunnable(QString::fromUtf8(GetParam().name), GetParam().head),
              GetParam().runnable);
}

// First bytes alone can decide: "setup.txt" is runnable despite its extension. The name alone can
// too: "go.cmd" with no content is runnable, while an empty ".txt" file is not.
INSTANTIATE_TEST_SUITE_P(Files, RunnableTest,
                         ::testing::Values(RunnableCase{"报告.pdf", "%PDF", false},
                                           RunnableCase{"照片.JPG", "\xff\xd8\xff\xe0", false},
                                           RunnableCase{"说明", "#!/b", true},
                                           RunnableCase{"a.out",
                                                        "\x7f"
                                                        "ELF",
                                                        true},
                                           RunnableCase{"安装.EXE", "MZ\x90", true},
                                           RunnableCase{"setup.txt", "MZ\x90", true},
                                           RunnableCase{"启动.desktop", "[Des", true},
                                           RunnableCase{"run.sh", "ls", true},
                                           RunnableCase{"tool.py", "impo", true},
                                           RunnableCase{"go.bat", "@ech", true},
                                           RunnableCase{"go.cmd", "", true},
                                           RunnableCase{"空.txt", "", false}));

TEST(StoredFileName, IsTheNamePartWithBlanksForQuotes) {
    // The folder part is dropped and each apostrophe becomes a blank, so two quotes give two
    // blanks.
    EXPECT_EQ(storedFileName(QStringLiteral("/home/张三/O'Brien's.txt")),
              QStringLiteral("O Brien s.txt"));
}

struct SizeCase {
    qint64 bytes;
    const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.bytes;
}

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, WordsTheSizeAsTheFileManagerDoes) {
    EXPECT_EQ(sizeText(GetParam().bytes), QString::fromUtf8(GetParam().text));
}

// Units step by 1024 and keep three significant digits: 12634 / 1024 = 12.34 gives "12.3 KB",
// 204800 / 1024 = 200 gives "200 KB". Counts below 1024 are shown whole.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeTextTest,
                         ::testing::Values(SizeCase{0, "0 字节"}, SizeCase{512, "512 字节"},
                                           SizeCase{1024, "1.00 KB"}, SizeCase{12634, "12.3 KB"},
                                           SizeCase{204800, "200 KB"},
                                           SizeCase{3 * 1024 * 1024, "3.00 MB"},
                                           SizeCase{5LL * 1024 * 1024 * 1024, "5.00 GB"}));

TEST(FileDetails, TellSizeAndModificationDateByPosition) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("年度'报告.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    const QDateTime when(QDate(2023, 12, 31), QTime(23, 59));
    // QFileDevice::setFileTime needs an open file, so the file is opened again once the write is
    // closed.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();

    const QStringList details = GetFileDetails(path);
    // Guards the indexing below; position 0 holds the bare name, the others come from the
    // constants.
    ASSERT_GT(details.size(), kDetailModified);
    EXPECT_EQ(details[0], QStringLiteral("年度'报告.txt"));
    EXPECT_EQ(details[kDetailSize], QStringLiteral("2.00 KB"));
    EXPECT_EQ(details[kDetailModified], QStringLiteral("2023-12-31 23:59"));
    EXPECT_EQ(detailDate(details[kDetailModified]), QDate(2023, 12, 31));
}

TEST(FileDetails, AMissingFileOrADatelessTextFails) {
    TempFolder folder;
    // Both failures throw platform::db::Error rather than giving an empty list or an invalid date.
    EXPECT_THROW(GetFileDetails(folder.file(QStringLiteral("无此文件.txt"))), platform::db::Error);
    EXPECT_THROW(detailDate(QStringLiteral("昨天")), platform::db::Error);
}

struct PictureCase {
    const char* nodeText;
    const char* kind;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.nodeText;
}

class PictureKindTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureKindTest, TheFirstKnownExtensionAnywhereInTheNameWins) {
    EXPECT_EQ(ImagePreview::pictureKindOf(QString::fromUtf8(GetParam().nodeText)),
              QByteArray(GetParam().kind));
}

// "image.jpeg" finds no kind, and "notes.bmp.txt" shows the extension need not end the name. In
// "a.png.bmp" BMP wins though ".png" comes first, so "first" follows the order kinds are tried in.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureKindTest,
    ::testing::Values(PictureCase{"Photo.JPG", "JPG"}, PictureCase{"image.jpeg", ""},
                      PictureCase{"notes.bmp.txt", "BMP"}, PictureCase{"图标.ico", "ICO"},
                      PictureCase{"流程.png", "PNG"}, PictureCase{"动画.GIF", "GIF"},
                      PictureCase{"图元.emf", "EMF"}, PictureCase{"旧图.wmf", "WMF"},
                      PictureCase{"a.png.bmp", "BMP"}, PictureCase{"需求.doc", ""}));

} // namespace
