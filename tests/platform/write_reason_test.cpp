/*
 * Checks whyNotWritable in a folder holding one existing subfolder and one existing file. An empty
 * reason means the path can be written; otherwise a Chinese reason says why not. Asking must
 * neither create nor change anything.
 */
#include "platform/write_reason.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using platform::whyNotWritable;

namespace {

struct WriteCase {
    const char* name;
    const char* path; // under the test's folder
    const char* reason;
};

// Lets gtest print a case by its name instead of the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WhyNotWritable : public ::testing::TestWithParam<WriteCase> {};

// Root is refused nothing by permissions, so the cases are those that hold
// for every user.
TEST_P(WhyNotWritable, TellsTheSystemsReasonInChinese) {
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("已有文件夹")));
    QFile existing(folder.file(QStringLiteral("已有 ' or '1'='1.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("%PDF");
    existing.close();

    const QString path = folder.file(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(whyNotWritable(path), QString::fromUtf8(GetParam().reason));
    // The question leaves nothing behind and changes nothing.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    // The existing file's content must still be intact, so asking did not truncate or rewrite it.
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("%PDF"));
}

// Test names come from the ASCII case names, since gtest test names may not hold the Chinese
// paths.
INSTANTIATE_TEST_SUITE_P(Cases, WhyNotWritable,
                         ::testing::Values(WriteCase{"ANewFile", "日记.pdf", ""},
                                           WriteCase{"AnExistingFile", "已有 ' or '1'='1.pdf", ""},
                                           WriteCase{"AMissingFolder", "没有的文件夹/日记.pdf",
                                                     "文件夹不存在"},
                                           WriteCase{"AFolder", "已有文件夹", "已有同名的文件夹"},
                                           WriteCase{"UnderAFile", "已有 ' or '1'='1.pdf/日记.pdf",
                                                     "路径中有一项不是文件夹"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
