/*
 * Checks the tools menu's desktop command, which writes a launcher entry into a desktop folder.
 * SetUp points platform::Shell at a folder inside the test's program folder and TearDown clears
 * that setting. dataHome sets XDG_DATA_HOME under the same folder, so the icon is written there
 * too. launcherText reads the written entry back for the tests to search.
 */
#include "core/shell_commands.h"

#include "platform/neo_form_skin.h"
#include "platform/shell.h"
#include "support/main_window_fixture.h"
#include "support/scoped_environment.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class ShellCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The folder is not created here; the last test puts a plain file at this path instead.
        desktop = QDir(file.folder()).filePath(QStringLiteral("桌面"));
        platform::Shell::setDesktopFolder(desktop);
    }
    void TearDown() override {
        platform::Shell::setDesktopFolder(QString());
        MainWindowFixture::TearDown();
    }

    QString launcherText() const {
        QFile launcher(QDir(desktop).filePath(QStringLiteral("岚舟随记.desktop")));
        EXPECT_TRUE(launcher.open(QIODevice::ReadOnly));
        return QString::fromUtf8(launcher.readAll());
    }

    QString desktop;
    // As a member, it is constructed with the fixture before SetUp runs, so the variable is
    // already set when the command first runs.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", file.folder() + QStringLiteral("/数据")};
};

TEST_F(ShellCommandsTest, TheDesktopItemPutsALauncherOnTheDesktopQuietly) {
    controls().MenuToolsDesktop->trigger();
    const QString text = launcherText();
    EXPECT_TRUE(text.contains(QStringLiteral("Name=岚舟随记\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() +
                              QStringLiteral("\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Path=") + file.folder() + QStringLiteral("\n")));
    // A second run still leaves a single file, so the launcher is replaced instead of duplicated.
    controls().MenuToolsDesktop->trigger();
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(ShellCommandsTest, TheLauncherShowsTheProgramsIcon) {
    controls().MenuToolsDesktop->trigger();
    QSettings entry(QDir(desktop).filePath(QStringLiteral("岚舟随记.desktop")),
                    QSettings::IniFormat);
    const QString icon = entry.value(QStringLiteral("Desktop Entry/Icon")).toString();
    // The icon path is the data folder's icons directory plus the executable's base name with
    // .png.
    EXPECT_EQ(icon, file.folder() + QStringLiteral("/数据/icons/") +
                        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                        QStringLiteral(".png"));
    const QImage picture(icon);
    EXPECT_EQ(picture.size(), QSize(128, 128));
    // Comparing after conversion to the format the skin's image is compared in, since the loaded
    // PNG may use another format.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              platform::skin::programIcon(128));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(ShellCommandsTest, ALauncherThatCannotBeWrittenIsReported) {
    // A file where the desktop folder should be makes the launcher impossible to write; the single
    // message must name that path.
    QFile blocker(desktop);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    controls().MenuToolsDesktop->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("message"));
    EXPECT_TRUE(dialogs.asked[0].text.contains(desktop));
}

} // namespace
