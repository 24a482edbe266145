#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The real program, started offscreen on a program folder of its own, waits
// at the login window: it neither ends nor writes anything until stopped.
TEST(Startup, ProgramWaitsAtTheLoginWindowAndEndsWhenStopped) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tesmora");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    TempFolder home;
    const QString dataFile = home.file(QStringLiteral("Tesmora.qvz"));
    QFile(dataFile).open(QIODevice::WriteOnly);

    for (const QStringList& arguments :
         {QStringList(), QStringList{home.file(QStringLiteral("命令行 随记.qvz"))}}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESMORA_HOME"), home.path());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted());
        // Still running: the login window is up and waiting.
        EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.state(), QProcess::Running);
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(5000));
        EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Tesmora.ini"))));
        EXPECT_EQ(QFileInfo(dataFile).size(), 0);
    }
}

} // namespace
