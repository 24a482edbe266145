#include "platform/safe_file.h"
#include "platform/system_error.h"
#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::SafeFile;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

const QByteArray kOld = QStringLiteral("原有的内容").toUtf8();

TEST(SafeFile, ReplacesAFileWholeAndKeepsItsPermissions) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("日记.rtf"));
    writeAll(path, kOld);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
    const QByteArray text = QStringLiteral("新的内容 ' or '1'='1").toUtf8().repeated(10000);

    EXPECT_EQ(SafeFile::writeAll(path, text), QString());
    EXPECT_EQ(readAll(path), text);
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, 0x0640);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("日记.rtf")});
}

struct Refusal {
    const char* name;
    QString reason;
    // Bytes of the write that the disk refuses; small ones are what a
    // buffered writer would have held back until its close.
    int bytes;
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class SafeFileOnARefusingDisk : public ::testing::TestWithParam<Refusal> {};

// The disk refusing the write, be it at once or only when flushed, never
// leaves a shortened file in place of the old one, nor a partial one beside.
TEST_P(SafeFileOnARefusingDisk, KeepsTheOldFileRemovesThePartOneAndSaysWhy) {
    const bool full = GetParam().reason == QStringLiteral("磁盘已满");
    SmallDisk disk(64 * 1024);
    TempFolder plain;
    if (full && !disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString folder = full ? disk.path() : plain.path();
    const QString path = QDir(folder).filePath(QStringLiteral("二〇二四年五月.rtf"));
    writeAll(path, kOld);
    if (full)
        disk.fill();
    const QStringList before = entries(folder);
    const QByteArray text(GetParam().bytes, 'x');
    QString error;
    if (full) {
        error = SafeFile::writeAll(path, text);
    } else {
        const FileSizeLimit limit(100);
        error = SafeFile::writeAll(path, text);
    }

    EXPECT_EQ(error, QStringLiteral("无法写入文件“%1”：%2")
                         .arg(QDir::toNativeSeparators(path), GetParam().reason));
    EXPECT_EQ(readAll(path), kOld);
    EXPECT_EQ(entries(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, SafeFileOnARefusingDisk,
    ::testing::Values(Refusal{"FileTooLargeSmallWrite", QStringLiteral("文件过大"), 500},
                      Refusal{"FileTooLargeLargeWrite", QStringLiteral("文件过大"), 1 << 20},
                      Refusal{"DiskFullSmallWrite", QStringLiteral("磁盘已满"), 500},
                      Refusal{"DiskFullLargeWrite", QStringLiteral("磁盘已满"), 1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

// A link at the name is refused: the file it points to, outside the folder,
// stays as it was, and so does the link.
TEST(SafeFile, WritesNothingThroughALink) {
    TempFolder folder;
    const QString outside = folder.file(QStringLiteral("别处的文件.txt"));
    writeAll(outside, kOld);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("导出")));
    const QString link = folder.file(QStringLiteral("导出/0@victim.rtf"));
    ASSERT_TRUE(QFile::link(outside, link));

    EXPECT_EQ(SafeFile::writeAll(link, "{\\rtf1 x}"),
              QStringLiteral("无法写入文件“%1”：这是一个链接，为安全起见没有写入")
                  .arg(QDir::toNativeSeparators(link)));
    EXPECT_EQ(readAll(outside), kOld);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entries(folder.file(QStringLiteral("导出"))), QStringList{"0@victim.rtf"});
}

struct ExistingFile {
    const char* name;
    mode_t mode;
    // Owned by an unprivileged user, not by whoever runs the test; only
    // root can hand a file over.
    bool othersFile;
    bool written;
    friend void PrintTo(const ExistingFile& c, std::ostream* os) { *os << c.name; }
};

class SafeFileOverAnExistingFile : public ::testing::TestWithParam<ExistingFile> {};

// A file is replaced only where its own permissions let the user write it:
// the folder's permission, which is all a rename asks for, is not enough.
// Root, whom the system lets write anything, is held to the same bits.
TEST_P(SafeFileOverAnExistingFile, IsWrittenOnlyWhereItsPermissionsLetTheUser) {
    if (GetParam().othersFile && ::geteuid() != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("2015-01-01 ' or '1'='1.rtf"));
    writeAll(path, kOld);
    const QByteArray file = QFile::encodeName(path);
    if (GetParam().othersFile) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(file.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(::chmod(file.constData(), GetParam().mode), 0);

    const QString error = SafeFile::writeAll(path, "{\\rtf1 新的}");

    if (GetParam().written) {
        EXPECT_EQ(error, QString());
        EXPECT_EQ(readAll(path), "{\\rtf1 新的}");
    } else {
        EXPECT_EQ(
            error,
            QStringLiteral("无法写入文件“%1”：没有写入权限").arg(QDir::toNativeSeparators(path)));
        ::chmod(file.constData(), 0600);
        EXPECT_EQ(readAll(path), kOld);
    }
    EXPECT_EQ(entries(folder.path()), QStringList{QFileInfo(path).fileName()});
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, SafeFileOverAnExistingFile,
    ::testing::Values(ExistingFile{"ReadOnly", 0444, false, false},
                      ExistingFile{"WritableByItsOwner", 0644, false, true},
                      ExistingFile{"WritableOnlyByGroupAndOthers", 0466, false, false},
                      ExistingFile{"AnothersFileWritableByOthers", 0646, true, true},
                      ExistingFile{"AnothersFileWritableByItsOwner", 0644, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own settings are kept as before, even in a file marked
// read-only, and where a link at their name points.
TEST(SafeFile, SettingsReplaceAReadOnlyFileThroughALink) {
    TempFolder folder;
    const QString kept = folder.file(QStringLiteral("设置.ini"));
    writeAll(kept, kOld);
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner));
    const QString link = folder.file(QStringLiteral("Tesmora.ini"));
    ASSERT_TRUE(QFile::link(kept, link));

    EXPECT_EQ(SafeFile::writeSettings(link, "[用户]\n"), QString());
    EXPECT_EQ(readAll(kept), "[用户]\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(kept).permissions() & 0x7077, QFileDevice::ReadOwner);
}

TEST(SafeFile, AFolderThatIsNotThereIsNamedAsTheCause) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("没有/文件.rtf"));
    EXPECT_TRUE(SafeFile::writeAll(path, "x").endsWith(QStringLiteral("：文件夹不存在")));
}

TEST(SystemErrorText, NamesTheCommonCausesInChineseAndKeepsTheSystemsWordsForOthers) {
    EXPECT_EQ(platform::systemErrorText(ENOSPC), QStringLiteral("磁盘已满"));
    EXPECT_EQ(platform::systemErrorText(EACCES), QStringLiteral("没有写入权限"));
    EXPECT_EQ(platform::systemErrorText(EROFS), QStringLiteral("磁盘是只读的"));
    EXPECT_TRUE(
        platform::systemErrorText(EXDEV).startsWith(QStringLiteral("系统错误 %1（").arg(EXDEV)));
}

} // namespace
