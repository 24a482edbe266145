#include "platform/ini_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using platform::IniFile;

// Copies of the program in processes of their own, sharing one settings file.

namespace {

const char* const kWriter = "TESMORA_INI_WRITER";
const char* const kHolder = "TESMORA_INI_HOLDER";
const char* const kIniPath = "TESMORA_INI_PATH";

// As many keys as the main window writes at close.
const int kKeys = 13;

QString keyName(int i) {
    return QStringLiteral("键%1").arg(i);
}

// This very test again, in a process of its own, in the role `role` for `value`.
std::unique_ptr<QProcess> startCopy(const char* role, const QString& value, const QString& path) {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(role), value);
    env.insert(QString::fromLatin1(kIniPath), path);
    copy->setProcessEnvironment(env);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    copy->start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()))});
    return copy;
}

// Waits for the copy to print `word` on a line of its own.
bool waitForWord(QProcess& copy, const QByteArray& word) {
    QDeadlineTimer deadline(60000);
    while (copy.waitForReadyRead(int(deadline.remainingTime())))
        while (copy.canReadLine())
            if (copy.readLine().trimmed() == word)
                return true;
    return false;
}

void say(const char* word) {
    std::printf("\n%s\n", word);
    std::fflush(stdout);
}

} // namespace

// Copies closed at one moment, as a session end closes them, each write
// their keys one by one, every write a read, a change and a write of the
// whole file: each keeps all of its keys.
TEST(IniFileCopies, WritingAtTheSameMomentKeepEveryKey) {
    if (qEnvironmentVariableIsSet(kWriter)) {
        IniFile ini(qEnvironmentVariable(kIniPath));
        const QString section = qEnvironmentVariable(kWriter);
        say("ready");
        std::string go;
        std::getline(std::cin, go);
        for (int i = 0; i < kKeys; ++i)
            ini.writeInteger(section, keyName(i), i);
        return;
    }
    const QStringList sections = {QStringLiteral("User:张三"), QStringLiteral("User:李四"),
                                  QStringLiteral("User:' or '1'='1")};
    QStringList expected;
    for (int i = 0; i < kKeys; ++i)
        expected << keyName(i) + u'=' + QString::number(i);
    for (int round = 0; round < 6; ++round) {
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("Tesmora.ini"));
        std::vector<std::unique_ptr<QProcess>> copies;
        for (const QString& section : sections) {
            copies.push_back(startCopy(kWriter, section, path));
            ASSERT_TRUE(waitForWord(*copies.back(), "ready"))
                << copies.back()->readAllStandardError().toStdString();
        }
        // Written at once, not when the test next waits on that copy.
        for (auto& copy : copies) {
            copy->write("go\n");
            ASSERT_TRUE(copy->waitForBytesWritten(60000));
        }
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForFinished(60000));
            ASSERT_EQ(copy->exitCode(), 0) << copy->readAll().toStdString();
        }
        const IniFile ini(path);
        for (const QString& section : sections) {
            QStringList values;
            for (const QString& key : ini.keys(section))
                values << key + u'=' + ini.readString(section, key);
            EXPECT_EQ(values, expected) << "round " << round << ", " << section.toStdString();
        }
    }
}

// A copy killed while it held the file leaves the lock file behind, but not
// the lock: the next write goes ahead.
TEST(IniFileCopies, ALockLeftByAKilledCopyStopsNoWrite) {
    if (qEnvironmentVariableIsSet(kHolder)) {
        const QByteArray lock = QFile::encodeName(qEnvironmentVariable(kIniPath)) + ".lock";
        const int fd = ::open(lock.constData(), O_RDONLY | O_CREAT, 0666);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        say("held");
        for (;;)
            ::pause();
    }
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    std::unique_ptr<QProcess> holder = startCopy(kHolder, QStringLiteral("1"), path);
    ASSERT_TRUE(waitForWord(*holder, "held")) << holder->readAllStandardError().toStdString();
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".lock")));

    IniFile ini(path);
    ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                    QStringLiteral("0"));
    EXPECT_EQ(
        IniFile(path).readInteger(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"), 1),
        0);
}

// A copy that holds the lock and does not let it go is waited for a while;
// then the write is refused with the reason, and the file stays as it was.
TEST(IniFileCopies, ALockHeldOnIsReportedAndTheFileKept) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Tesmora.ini"));
    IniFile ini(path);
    ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                    QStringLiteral("1"));
    const QByteArray before = readFile(path);
    const int held = ::open((QFile::encodeName(path) + ".lock").constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                        QStringLiteral("0"));
        ADD_FAILURE() << "written while another copy held the file";
    } catch (const platform::IniWriteError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：另一个程序正在写入它，请稍后再试").arg(path));
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(ini.readInteger(QStringLiteral("User:张三"), QStringLiteral("QuitWarning")), 1);

    ::close(held);
    ini.writeString(QStringLiteral("User:张三"), QStringLiteral("QuitWarning"),
                    QStringLiteral("0"));
    EXPECT_EQ(IniFile(path).readInteger(QStringLiteral("User:张三"), QStringLiteral("QuitWarning")),
              0);
}
