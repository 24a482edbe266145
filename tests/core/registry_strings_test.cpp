/*
 * Exercises ReadRegistryString and WriteRegistryString against a registry file in a per-test
 * program folder. Each test either uses the fixture's default file or points platform::Registry at
 * a path of its own with setFile. It then checks what a read returns and whether a write throws
 * platform::IniWriteError with a message naming the path and what lies there. In every case shown,
 * a read gives an empty QString instead of throwing: a missing key or value, an unwritable path, a
 * named pipe or a folder. The full-disk test needs a mounted small disk and is skipped without
 * one.
 */
#include "core/registry_strings.h"
#include "platform/registry.h"
#include "support/main_window_fixture.h"
#include "support/qt_printers.h"
#include "support/refusing_disk.h"
#include "support/waiting_pipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using core::ReadRegistryString;
using core::WriteRegistryString;

namespace {

using RegistryStringsTest = ProgramFolderFixture;

// A two-level key, written with an escaped backslash, reused by the tests that need no key of
// their own.
const QString kKey = QStringLiteral("software\\Tesmora");

TEST_F(RegistryStringsTest, AMissingKeyOrValueReadsEmpty) {
    // A key never written reads empty.
    EXPECT_EQ(ReadRegistryString(QStringLiteral("software\\没有"), QStringLiteral("MinLock")),
              QString());
    // Writing a different value creates the key, so the next read tests a present key that lacks
    // the value and gets the same empty result.
    WriteRegistryString(kKey, QStringLiteral("Other"), QStringLiteral("yes"));
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
}

TEST_F(RegistryStringsTest, AWrittenValueReadsBackUnderItsNewKey) {
    const QString key = QStringLiteral("software\\岚舟\\新键");
    // Quotes, an equals sign, a semicolon, brackets and a backslash, all characters with meaning
    // in SQL or INI syntax, must come back unchanged.
    const QString text = QStringLiteral("值 ' or '1'='1;=\\[x]");
    // The value is absent beforehand, so the round trip also shows that the write creates the new
    // key.
    EXPECT_FALSE(platform::Registry::valueExists(key, QStringLiteral("名称")));
    WriteRegistryString(key, QStringLiteral("名称"), text);
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("名称")), text);
    // An empty string written reads back empty, just like a missing value.
    WriteRegistryString(key, QStringLiteral("名称"), QString());
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("名称")), QString());
}

TEST_F(RegistryStringsTest, ARegistryThatCannotBeWrittenSaysSo) {
    // Its folder is a file.
    const QString blocker = file.folder() + QStringLiteral("/占位");
    // A plain file where the registry's folder should be means no path beneath it can ever be
    // created.
    QFile placeholder(blocker);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    platform::Registry::setFile(blocker + QStringLiteral("/registry.ini"));
    EXPECT_THROW(WriteRegistryString(kKey, QStringLiteral("MinLock"), QStringLiteral("yes")),
                 platform::IniWriteError);
    // The failed write leaves nothing readable behind, and the read still does not throw.
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
}

// A registry file that is no regular file is never opened, so a named pipe
// there holds nothing: reads give the defaults, and a write is refused with
// what the file is, leaving it as it was.
TEST_F(RegistryStringsTest, ANamedPipeForTheRegistryIsNeitherReadNorWaitedOn) {
    const QString path = file.folder() + QStringLiteral("/注册表.ini");
    // The pipe offers text that would make the value read as "yes" if it were opened, so the empty
    // read proves it was not read.
    const WaitingPipe pipe(path, "[software]\nTesmora\\MinLock=yes\n");
    platform::Registry::setFile(path);
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
    EXPECT_FALSE(platform::Registry::valueExists(kKey, QStringLiteral("MinLock")));
    // try/catch instead of EXPECT_THROW lets the message be compared; reaching ADD_FAILURE means
    // the write went through.
    try {
        WriteRegistryString(kKey, QStringLiteral("MinLock"), QStringLiteral("no"));
        ADD_FAILURE() << "written through a named pipe";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：这是命名管道，不是普通文件。").arg(path));
    }
    // opened() staying false shows no read or write blocked waiting on the pipe, and the path is
    // still not a regular file afterwards.
    EXPECT_FALSE(pipe.opened());
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(RegistryStringsTest, AFolderForTheRegistryIsRefusedWithWhatItIs) {
    const QString path = file.folder() + QStringLiteral("/注册表");
    ASSERT_TRUE(QDir().mkpath(path));
    // A directory at the registry path: the read gives empty, the write is refused, and the
    // directory survives.
    platform::Registry::setFile(path);
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
    try {
        WriteRegistryString(kKey, QStringLiteral("MinLock"), QStringLiteral("no"));
        ADD_FAILURE() << "written over a folder";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：这是文件夹，不是文件。").arg(path));
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The registry that was there survives a disk that refuses the new one, and
// the failure names the file and the cause.
TEST_F(RegistryStringsTest, ARefusingDiskKeepsTheOldRegistryAndSaysWhy) {
    // A 64 KiB filesystem; mounting it needs root, so without root the test is skipped, not
    // failed.
    SmallDisk disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString path = disk.file(QStringLiteral("registry.ini"));
    platform::Registry::setFile(path);
    // This first write succeeds on the empty disk and produces the baseline bytes captured below.
    WriteRegistryString(kKey, QStringLiteral("MinLock"), QStringLiteral("no"));
    QFile registry(path);
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray before = registry.readAll();
    registry.close();
    // fill() uses up the remaining space, so the large value written next cannot fit.
    disk.fill();
    try {
        // 3000 copies of one character make a value far larger than anything the full disk can
        // take.
        WriteRegistryString(kKey, QStringLiteral("其他的值"), QString(3000, QChar(0x503C)));
        ADD_FAILURE() << "written onto a full disk";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("无法写入文件“%1”：磁盘已满").arg(path));
    }
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    // Byte-for-byte equality shows the refused write left the old file untouched, and its earlier
    // value still reads back.
    EXPECT_EQ(registry.readAll(), before);
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QStringLiteral("no"));
}

} // namespace
