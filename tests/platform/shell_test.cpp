/*
 * Tests the shell helper in four areas: opening files and addresses through a replaceable opener,
 * the desktop, icon and temporary folders, writing desktop launchers, and opening files with the
 * desktop's default program. The fixture puts a recording opener in place of the real one. It also
 * sets a desktop folder under a temporary folder and points XDG_DATA_HOME there, so launchers and
 * icons land in the test's own folders. The last test uses a desktop set up by OwnDesktop instead
 * of the fixture.
 */
#include "platform/shell.h"

#include "support/own_desktop.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using platform::Shell;

namespace {

// Shell's opener and desktop folder are set through static calls, so the constructor installs them
// for each test and the destructor takes them back.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        // The opener records each URL instead of starting anything and reports success, so tests
        // can check what would have been opened.
        Shell::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // The fixture does not create this folder itself. folder is already usable here because
        // members are initialized before the constructor body runs.
        Shell::setDesktopFolder(folder.file(QStringLiteral("桌面")));
    }
    // The opener lambda captures this. Without resetting it, a later call through it would write
    // into the list of a destroyed fixture.
    ~ShellTest() override {
        Shell::setOpener(nullptr);
        Shell::setDesktopFolder(QString());
    }

    // Where createDesktopLauncher is expected to write a launcher named 岚舟随记: that name plus
    // .desktop, inside the desktop folder.
    QString launcher() const { return folder.file(QStringLiteral("桌面/岚舟随记.desktop")); }

    // Reads the launcher as UTF-8 text. A missing file fails the test but still returns an empty
    // string, so the later contains() checks fail as well.
    QString readLauncher() const {
        QFile file(launcher());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // The icon of a launcher not in the user's own icon folder.
    QImage icon() const {
        // A solid colour in ARGB32, so after the PNG round trip, converting the stored icon back
        // to ARGB32 must give an equal image.
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(0x3f, 0xc1, 0xd9));
        return image;
    }

    // Declared before dataHome, which builds its value from folder.file() and so needs folder
    // constructed first.
    TempFolder folder;
    // Points XDG_DATA_HOME at a folder with a space in its name under the temporary folder. The
    // icon folder is its icons subfolder.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.file(QStringLiteral("数据 目录"))};
    QList<QUrl> opened;
};

// A file path reaches the opener as a local-file URL that converts back to the same path, space
// and Chinese characters included. An address is passed on unchanged.
TEST_F(ShellTest, FilesAndAddressesGoToTheOpener) {
    EXPECT_TRUE(Shell::openFile(folder.file(QStringLiteral("帮助 文件.chm"))));
    EXPECT_TRUE(Shell::open(QUrl(QStringLiteral("mailto:someone@tesmora.example"))));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), folder.file(QStringLiteral("帮助 文件.chm")));
    EXPECT_EQ(opened[1].toString(), QStringLiteral("mailto:someone@tesmora.example"));
}

// Once the fixture's folder is cleared, desktopFolder falls back to some non-empty default. The
// temporary folder must already exist as a directory.
TEST_F(ShellTest, FoldersOfTheDesktop) {
    EXPECT_EQ(Shell::desktopFolder(), folder.file(QStringLiteral("桌面")));
    Shell::setDesktopFolder(QString());
    EXPECT_FALSE(Shell::desktopFolder().isEmpty());
    EXPECT_TRUE(QFileInfo(Shell::temporaryFolder()).isDir());
}

// An empty returned string means success. The launcher is checked twice: through QSettings for the
// plain keys, and as raw text for Exec and Path, whose exact quoting only the raw text shows.
TEST_F(ShellTest, LauncherStartsTheProgramInItsFolder) {
    const QString program = folder.file(QStringLiteral("程序 目录/tesmora"));
    const QString working = folder.file(QStringLiteral("程序 目录"));
    EXPECT_EQ(Shell::createDesktopLauncher(QStringLiteral("岚舟随记"), program, working, icon()),
              QString());

    // Read back as a desktop would: the Exec line holds the quoted path.
    QSettings entry(launcher(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("岚舟随记"));
    EXPECT_TRUE(
        readLauncher().contains(QStringLiteral("Exec=\"") + program + QStringLiteral("\"\n")));
    EXPECT_TRUE(readLauncher().contains(QStringLiteral("Path=") + working + QStringLiteral("\n")));
    // The launcher file must be executable by its owner.
    EXPECT_TRUE(QFileInfo(launcher()).permissions() & QFileDevice::ExeOwner);

    // The icon is a file of the user's icon folder, named after the program.
    const QString iconPath = folder.file(QStringLiteral("数据 目录/icons/tesmora.png"));
    EXPECT_EQ(Shell::iconFolder(), folder.file(QStringLiteral("数据 目录/icons")));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), iconPath);
    EXPECT_EQ(QImage(iconPath).convertToFormat(QImage::Format_ARGB32), icon());
}

// Traced for three characters. One '\' in the path becomes '\\' for the shell and then '\\\\' in
// the file, four in all. A '$' becomes '\$' and then '\\$'. '100%' becomes '100%%'.
TEST_F(ShellTest, LauncherQuotesWhatAShellWouldRead) {
    const QString program = folder.file(QStringLiteral("a\"b$c`d\\e 100%/tesmora"));
    EXPECT_EQ(
        Shell::createDesktopLauncher(QStringLiteral("岚舟随记"), program, folder.path(), icon()),
        QString());
    // Inside the quotes '"', '$', '`' and '\' are escaped, then every '\' is
    // doubled once more as the file's own escape; '%' is doubled.
    const QString expected = QStringLiteral("Exec=\"") + folder.path() +
                             QStringLiteral("/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e 100%%/tesmora\"\n");
    // On failure the whole launcher is printed, to show the Exec line that was actually written.
    EXPECT_TRUE(readLauncher().contains(expected)) << readLauncher().toStdString();
}

// An existing launcher of the same name is overwritten rather than kept beside a new one. The old
// name is gone and the desktop folder ends with exactly one file.
TEST_F(ShellTest, ALauncherOfTheSameNameIsReplaced) {
    // The fixture does not make the desktop folder, so it is created here before the old launcher
    // is written into it.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("桌面"))));
    {
        QFile old(launcher());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Desktop Entry]\nName=旧的\nExec=/bin/false\n");
    }
    EXPECT_EQ(Shell::createDesktopLauncher(QStringLiteral("岚舟随记"),
                                           QStringLiteral("/opt/t/tesmora"),
                                           QStringLiteral("/opt/t"), icon()),
              QString());
    EXPECT_FALSE(readLauncher().contains(QStringLiteral("旧的")));
    EXPECT_TRUE(readLauncher().contains(QStringLiteral("Exec=\"/opt/t/tesmora\"")));
    EXPECT_EQ(QDir(folder.file(QStringLiteral("桌面"))).entryList(QDir::Files).size(), 1);
}

// Each failure comes back as text naming the path that blocked it.
TEST_F(ShellTest, ALauncherThatCannotBeWrittenSaysWhy) {
    // Creates an empty file where a folder is needed, so making that folder fails.
    auto blockWithAFile = [](const QString& path) {
        QFile blocker(path);
        blocker.open(QIODevice::WriteOnly);
    };
    auto create = [this] {
        return Shell::createDesktopLauncher(QStringLiteral("岚舟随记"),
                                            QStringLiteral("/opt/t/tesmora"),
                                            QStringLiteral("/opt/t"), icon());
    };
    // A file where the icon folder should be: no launcher without its icon.
    const QString dataHomePath = folder.file(QStringLiteral("数据 目录"));
    // With the data home itself a file, the icons folder under it cannot be made.
    blockWithAFile(dataHomePath);
    EXPECT_TRUE(create().contains(dataHomePath + QStringLiteral("/icons")));
    // A failed icon must leave no launcher behind.
    EXPECT_FALSE(QFile::exists(launcher()));

    // A file where the desktop folder should be.
    QFile::remove(dataHomePath);
    // The data home blocker was removed first, so the icon step can pass and the failure comes
    // from the desktop folder.
    blockWithAFile(folder.file(QStringLiteral("桌面")));
    EXPECT_TRUE(create().contains(folder.file(QStringLiteral("桌面"))));
}

// The real xdg-open and xdg-mime, with the programs and defaults of the
// test's own desktop.
TEST(DesktopOpenerTest, OpensWithTheDefaultProgramOrSaysThereIsNone) {
    // Each case is one file: its name and bytes, the type given a default program, whether that
    // program fails, and whether the desktop should see the file opened.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* type; // given a default program; empty: none
        bool programFails;
        bool opened;
    };
    // The length is passed explicitly because the bytes contain a NUL, where a plain C-string
    // constructor would stop.
    const QByteArray binary("\x00\x01\x02\xff\xfe数据", 11);
    const Case cases[] = {
        {"账目 说明.txt", QStringLiteral("收支说明\n").toUtf8(), "text/plain", false, true},
        {"O'Brien' or '1'='1.zzq", binary, "", false, false},
        {"坏文件.zzq", binary, "application/octet-stream", true, false},
    };
    const QString program = QStringLiteral("岚舟 查看器");
    OwnDesktop desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened files and every default are cleared before each case, so one case's program
        // cannot answer for the next.
        desktop.forgetOpened();
        desktop.clearDefaults();
        // An empty type string leaves the file with no default program.
        if (*c.type)
            desktop.setDefaultProgram(QString::fromUtf8(c.type), program, c.programFails);
        const QString path = desktop.file(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        QStringList failures;
        // openFile reports at once whether a program was started. A program that fails later is
        // reported through the callback by its name.
        const bool started =
            Shell::openFile(path, [&failures](const QString& name) { failures << name; });
        // programFor names the default program, or returns an empty string when there is none.
        EXPECT_EQ(Shell::programFor(path), *c.type ? program : QString());
        EXPECT_EQ(started, *c.type != 0);
        if (c.opened) {
            // Opening happens asynchronously, so the test waits up to 20 seconds for the desktop
            // to record the path.
            ASSERT_TRUE(QTest::qWaitFor([&desktop] { return !desktop.opened().isEmpty(); }, 20000));
            EXPECT_EQ(desktop.opened(), path);
        }
        // A program that was found and failed is named; one that opened the
        // file is not reported.
        if (started)
            EXPECT_EQ(QTest::qWaitFor([&failures] { return !failures.isEmpty(); },
                                      c.programFails ? 20000 : 1000),
                      c.programFails);
        // When a program was started, the wait above lasts 20 seconds if a failure is expected and
        // 1 second otherwise, to see that none arrives. Exactly the failing program's name must be
        // reported.
        EXPECT_EQ(failures, c.programFails ? QStringList{program} : QStringList());
        // Trace for the third case: a default exists, so openFile returns true. The program then
        // fails, its name is reported, and the desktop records nothing.
        EXPECT_EQ(desktop.opened().isEmpty(), !c.opened);
    }
}

} // namespace
