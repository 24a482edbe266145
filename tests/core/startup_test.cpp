/*
 * Starts the built program as a separate process and checks its first moments. The first test runs
 * it offscreen with TESMORA_HOME set to a temporary folder, once without arguments and once with a
 * data file path. It checks that the program keeps running at login and writes neither the
 * settings file nor the empty data file before it is terminated. The second test starts an Xvfb
 * server, types into the login window with xdotool, and checks that the main window appears, the
 * empty data file is filled and the settings file records its path. run and waitFor are the
 * helpers for the external tools and for polling.
 */
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The real program, started offscreen on a program folder of its own, waits
// at the login window: it neither ends nor writes anything until stopped.
TEST(Startup, ProgramWaitsAtTheLoginWindowAndEndsWhenStopped) {
    // The program is expected next to the test binary.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tesmora");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    TempFolder home;
    const QString dataFile = home.file(QStringLiteral("Tesmora.qvz"));
    // An empty data file; its size staying zero shows that startup never wrote it.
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
        // A terminate request that ends the process within 5 s shows the waiting program responds
        // to it.
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(5000));
        EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Tesmora.ini"))));
        EXPECT_EQ(QFileInfo(dataFile).size(), 0);
    }
}

// Runs a helper program to its end and gives back what it printed.
QString run(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // Waits up to 10 s, then reads only stdout, trimmed of its trailing newline.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Polls `check` every 100 ms for at most `seconds`.
template <class Check> bool waitFor(Check&& check, int seconds) {
    // seconds * 10 tries, 100 ms apart: waitFor(check, 20) gives up after about 20 s plus the time
    // the checks take.
    for (int i = 0; i < seconds * 10; ++i) {
        if (check())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The real program on a real (virtual) display: a user types the built-in
// name and password into the login window of a fresh data file, and the main
// window opens over a file the first login has filled.
TEST(Startup, ProgramLogsInOnAFreshDataFile) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tesmora");
    TempFolder home;
    const QString dataFile = home.file(QStringLiteral("Tesmora.qvz"));
    QFile(dataFile).open(QIODevice::WriteOnly);

    QProcess server;
    // -displayfd 1 makes Xvfb print the display number it picked on stdout, so no fixed number can
    // clash with another server; -nolisten tcp keeps it local.
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(
        waitFor([&] { return server.waitForReadyRead(100) || server.bytesAvailable() > 0; }, 10));
    // A colon before the printed number makes it a DISPLAY value.
    const QString display =
        QLatin1Char(':') + QString::fromLatin1(server.readAllStandardOutput()).trimmed();

    QProcess tesmora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TESMORA_HOME"), home.path());
    tesmora.setProcessEnvironment(env);
    tesmora.start(program, {});
    ASSERT_TRUE(tesmora.waitForStarted());

    QString login;
    ASSERT_TRUE(waitFor(
        [&] {
            // The login window is searched for by its exact title; only the first matching window
            // id is kept.
            login = run(xdotool, {"search", "--onlyvisible", "--name", "^用户登录$"}, display)
                        .section('\n', 0, 0);
            return !login.isEmpty();
        },
        20))
        << tesmora.readAllStandardError().toStdString();
    // The pointer is moved over the window and the window focused with --sync so that keystrokes
    // reach it: the user name, Tab to the next field, the password, then Return.
    run(xdotool, {"mousemove", "--window", login, "200", "60"}, display);
    run(xdotool, {"windowfocus", "--sync", login}, display);
    run(xdotool, {"type", "--delay", "20", "tesmora"}, display);
    run(xdotool, {"key", "Tab"}, display);
    run(xdotool, {"type", "--delay", "20", "581427"}, display);
    run(xdotool, {"key", "Return"}, display);

    EXPECT_TRUE(waitFor(
        [&] {
            return !run(xdotool, {"search", "--onlyvisible", "--name", "^岚舟随记$"}, display)
                        .isEmpty();
        },
        20));
    // The data file was empty when the program started, so any size here means the first login
    // wrote it.
    EXPECT_GT(QFileInfo(dataFile).size(), 0) << "the first login fills the empty file";
    QFile ini(home.file(QStringLiteral("Tesmora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QFileInfo(dataFile).absoluteFilePath()));

    // kill instead of terminate, since only the server needs a clean stop.
    tesmora.kill();
    tesmora.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace
