#include "platform/ini_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using platform::IniFile;

namespace {

const QString kSection = QStringLiteral("User:张三 ' or '1'='1");
const QString kKey = QStringLiteral("QuitWarning");
const QByteArray kBefore = QStringLiteral("[User:张三 ' or '1'='1]\nQuitWarning=1\n").toUtf8();

// Writes `value`; the message of a refused write, empty when it was written.
QString writeThrough(IniFile& ini, const QString& value) {
    try {
        ini.writeString(kSection, kKey, value);
        return {};
    } catch (const platform::IniWriteError& error) {
        return error.message();
    }
}

QString refusal(const QString& ini, const QString& reason) {
    return QStringLiteral("无法写入文件“%1”：无法使用锁文件“%1.lock”。%2").arg(ini, reason);
}

struct LockCase {
    const char* name;
    // Puts something that is no regular file at `lock`; `elsewhere` is a
    // folder for what it needs besides.
    std::function<std::unique_ptr<WaitingPipe>(const QString& lock, const QString& elsewhere)> make;
    QString reason;
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class LockFileOfAnotherKind : public ::testing::TestWithParam<LockCase> {};

// The lock file beside Tesmora.ini is used only when it is a regular file:
// anything else refuses the write at once with what it is, the file and the
// copy in memory stay as they were, and a pipe is never opened, so nothing
// waits for a writer that never comes.
TEST_P(LockFileOfAnotherKind, RefusesTheWriteAtOnceAndKeepsTheFile) {
    const LockCase& c = GetParam();
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    writeFile(path, kBefore);
    const QString elsewhere = folder.file(QStringLiteral("别处"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const std::unique_ptr<WaitingPipe> pipe = c.make(path + QStringLiteral(".lock"), elsewhere);

    IniFile ini(path);
    EXPECT_EQ(writeThrough(ini, QStringLiteral("0")), refusal(path, c.reason));
    EXPECT_EQ(readFile(path), kBefore);
    EXPECT_EQ(ini.readInteger(kSection, kKey), 1);
    if (pipe)
        EXPECT_FALSE(pipe->opened());
}

std::unique_ptr<WaitingPipe> pipeAt(const QString& lock, const QString&) {
    return std::make_unique<WaitingPipe>(lock, QByteArrayLiteral("管道"));
}

std::unique_ptr<WaitingPipe> folderAt(const QString& lock, const QString&) {
    EXPECT_TRUE(QDir().mkpath(lock));
    return nullptr;
}

std::unique_ptr<WaitingPipe> linkToAPipeAt(const QString& lock, const QString& elsewhere) {
    auto pipe = std::make_unique<WaitingPipe>(elsewhere + QStringLiteral("/管道.lock"),
                                              QByteArrayLiteral("管道"));
    EXPECT_TRUE(QFile::link(pipe->path(), lock));
    return pipe;
}

std::unique_ptr<WaitingPipe> linkToAFileAt(const QString& lock, const QString& elsewhere) {
    const QString target = elsewhere + QStringLiteral("/文件.lock");
    writeFile(target, {});
    EXPECT_TRUE(QFile::link(target, lock));
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LockFileOfAnotherKind,
    ::testing::Values(LockCase{"namedPipe", pipeAt, QStringLiteral("这是命名管道，不是普通文件。")},
                      LockCase{"folder", folderAt, QStringLiteral("这是文件夹，不是文件。")},
                      LockCase{"linkToAPipe", linkToAPipeAt,
                               QStringLiteral("这是一个链接，为安全起见没有写入。")},
                      LockCase{"linkToAFile", linkToAFileAt,
                               QStringLiteral("这是一个链接，为安全起见没有写入。")}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe may take the lock file's name between the look at it and its
// opening. Another thread swaps a regular file and a pipe at the name as
// fast as it can while the writes go on: each write is done or refused at
// once, never held by the pipe. A write held longer than a few seconds is
// let go by opening the pipe for writing, and counted as held.
TEST(IniFileLock, APipeSwappedInAfterTheLookHoldsNoWrite) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    const QByteArray lock = QFile::encodeName(path) + ".lock";
    const QByteArray plain = QFile::encodeName(folder.file(QStringLiteral("普通.lock")));
    const QByteArray pipe = QFile::encodeName(folder.file(QStringLiteral("管道.lock")));
    const QByteArray spare = QFile::encodeName(folder.file(QStringLiteral("替身.lock")));
    writeFile(QFile::decodeName(plain), {});
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    ASSERT_EQ(::link(plain.constData(), lock.constData()), 0);

    std::atomic<bool> stop{false};
    std::atomic<bool> held{false};
    std::atomic<qint64> writing{0}; // when the running write began; 0 between writes
    int swaps = 0;
    std::thread swapper([&] {
        for (; !stop; ++swaps) {
            // A link renamed over the name puts that file there in one step.
            const QByteArray& next = swaps % 2 ? pipe : plain;
            if (::link(next.constData(), spare.constData()) == 0)
                ::rename(spare.constData(), lock.constData());
            ::unlink(spare.constData());
            const qint64 began = writing;
            if (began != 0 && QDateTime::currentMSecsSinceEpoch() - began > 3000) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    held = true;
                    ::close(fd);
                }
            }
        }
    });

    IniFile ini(path);
    int written = 0;
    int refused = 0;
    for (int i = 0; i < 200 && !held; ++i) {
        writing = QDateTime::currentMSecsSinceEpoch();
        const QString failure = writeThrough(ini, QString::number(i));
        writing = 0;
        if (failure.isEmpty()) {
            ++written;
            continue;
        }
        ++refused;
        EXPECT_EQ(failure, refusal(path, QStringLiteral("这是命名管道，不是普通文件。")));
    }
    stop = true;
    swapper.join();
    EXPECT_FALSE(held) << "a write waited on the pipe";
    EXPECT_GT(swaps, 400);
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
