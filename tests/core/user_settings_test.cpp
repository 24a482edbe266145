/*
 * Checks that the main window's per-user settings come from the settings file at login and go back
 * to it at close, each user under a section named User: plus the login name. The fixture opens the
 * window as tesmora. restart closes it, answering the quit question when that menu item is
 * checked, and logs a user in again, so each test reads what the previous run wrote. Dialog
 * answers are queued on dialogs before the action that asks, and dialogs.asked records every
 * question. The minimise lock goes to the registry instead, written at once and read at each show.
 */
#include "core/user_settings.h"
#include "core/view_commands.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/menu_bar.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/database_settings.h"
#include "core/schema.h"
#include "platform/app_paths.h"
#include "platform/db/sql_text.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/widgets/dc_tree.h"
#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "support/refusing_disk.h"
#include "support/sample_data.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::IniFile;

namespace {

// Keys in the order a close writes them. Tests compare ini.keys() with this list, so a change of
// order fails as surely as a missing key.
const QStringList kKeys = {"ToolsBarVisible",   "FormatBarVisible",   "StatusBarVisible",
                           "NavigatorVisible",  "TreeViewAutoExpand", "QuitWarning",
                           "ToolsBarPos",       "ButtonSound",        "NavigatorWidth",
                           "TitleFontColor",    "StatusBarFontColor", "StatusBarFillColor",
                           "PanelEditFillColor"};
// Values at the first close, matched to kKeys by position. 173 is the navigator width, and
// 12311257 works out as 187 × 65536 + 218 × 256 + 217, the edit panel colour (217, 218, 187)
// checked at the first login.
const QStringList kDefaults = {"1", "1",   "1",     "1",     "1", "1",       "0",
                               "1", "173", "65280", "65280", "0", "12311257"};

class UserSettingsTest : public MainWindowFixture {
protected:
    QString iniPath() const { return platform::AppPaths::settingsFile(); }

    // Reads every value of a section in the file's key order, so comparing the result with
    // kDefaults checks order and content together.
    QStringList values(const QString& section) const {
        const IniFile ini(iniPath());
        QStringList out;
        for (const QString& key : ini.keys(section))
            out << ini.readString(section, key);
        return out;
    }

    // Lays the window out, as the event loop would before any user acts.
    void settle() { QTest::qWait(1); }

    // Closes the window (saying yes when asked) and logs `user` in again.
    void restart(const QString& user) {
        // With the quit warning on, close asks a yes/no question and a no keeps the window open,
        // so a yes is queued first. With it off, nothing is queued and nothing is asked.
        if (controls().MenuToolsQuitWarning->isChecked())
            dialogs.answer(true);
        ASSERT_TRUE(form().close());
        // Destroys the closed window so openMainWindow builds a new one that reads the file again.
        mainForm.reset();
        ASSERT_TRUE(openMainWindow(user, core::initialAccountPassword()));
        settle();
    }

    // Position of the tool bar in the background panel's layout. 1 puts it just under the menu
    // bar, and one less than the status bar's index puts it just above the status line.
    int toolsBarIndex() {
        return controls().PanelBkGnd->layout()->indexOf(controls().PanelToolsBar);
    }
    int statusBarIndex() {
        return controls().PanelBkGnd->layout()->indexOf(controls().PanelStatusBar);
    }

    // Returns false when the window has no such buttons, so an empty search cannot pass as all on
    // or all off.
    bool allSoundsOn(bool on) {
        const auto buttons = form().findChildren<controls::TKvxDynaButon*>();
        return !buttons.isEmpty() && std::all_of(buttons.begin(), buttons.end(),
                                                 [on](auto* b) { return b->SoundEnable() == on; });
    }
};

TEST_F(UserSettingsTest, AFirstLoginShowsTheDefaultsAndWritesThemAtClose) {
    settle();
    core::TFormMain& f = form();
    EXPECT_TRUE(controls().PanelToolsBar->isVisible());
    EXPECT_TRUE(controls().PanelFormatBar->isVisibleTo(controls().PanelDocument));
    EXPECT_TRUE(controls().PanelStatusBar->isVisible());
    EXPECT_TRUE(controls().TabBar->isVisible());
    EXPECT_EQ(controls().TabBar->width(), 173);
    EXPECT_EQ(controls().StatusBar->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(controls().StatusBar->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(controls().PanelEdit->palette().color(QPalette::Window), QColor(217, 218, 187));
    EXPECT_TRUE(controls().LabelCaption->styleSheet().contains(QStringLiteral("#00ff00")));
    EXPECT_TRUE(controls().MenuToolsQuitWarning->isChecked());
    EXPECT_TRUE(allSoundsOn(true));
    EXPECT_EQ(toolsBarIndex(), 1) << "under the menu bar";
    EXPECT_FALSE(controls().MenuToolsMinLock->isChecked());
    for (auto* tree : {controls().TreeCorvel, controls().TreeDiary, controls().TreeArticle})
        EXPECT_TRUE(tree->autoExpand());
    for (controls::TQelTabSection* tab : controls().TabBar->sections())
        EXPECT_EQ(tab->TabColor(), controls().PanelMain->palette().color(QPalette::Window));

    // Refusing the quit question keeps the window open and must not write the section yet. The
    // second close, answered yes, writes it.
    dialogs.answer(false);
    EXPECT_FALSE(form().close());
    EXPECT_FALSE(IniFile(iniPath()).sectionExists(QStringLiteral("User:tesmora")))
        << "written at close only";
    dialogs.answer(true);
    ASSERT_TRUE(form().close());
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.keys(QStringLiteral("User:tesmora")), kKeys);
    EXPECT_EQ(values(QStringLiteral("User:tesmora")), kDefaults);
    // Only the prefixed section is written, never one under the bare user name.
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("tesmora")));
}

TEST_F(UserSettingsTest, ChangedSettingsSurviveARestart) {
    settle();
    core::TFormMain& f = form();
    controls().MenuViewToolsBar->trigger();
    controls().MenuViewFormatBar->trigger();
    controls().MenuViewStatusBar->trigger();
    controls().MenuToolsAutoExpand->trigger();
    controls().MenuToolsToolsBarBottom->trigger();
    controls().MenuToolsSoundEnable->trigger();
    controls().MenuToolsQuitWarning->trigger();
    // Four colours are queued in order and taken one each by the four colour items triggered next:
    // title font, status bar font, status bar fill, edit panel fill.
    dialogs.answer(QColor(10, 20, 30))
        .answer(QColor(200, 100, 50))
        .answer(QColor(1, 2, 3))
        .answer(QColor(255, 0, 128));
    controls().MenuToolsTitleFontColor->trigger();
    controls().MenuToolsStatusBarFontColor->trigger();
    controls().MenuToolsStatusBarColor->trigger();
    controls().MenuToolsPanelEditColor->trigger();
    // The width is checked only after settle, once the layout has been applied.
    f.viewCommands().SetNavigatorWidth(231);
    settle();
    ASSERT_EQ(controls().TabBar->width(), 231);

    restart(QStringLiteral("tesmora"));
    // The quit warning was turned off before the restart, so restart queues no answer and close
    // asks nothing. Only the four colour dialogs are recorded.
    EXPECT_EQ(dialogs.asked.size(), 4) << "the four colours; no quit question once it is off";
    core::TFormMain& g = form();
    EXPECT_FALSE(g.controls().MenuViewToolsBar->isChecked());
    EXPECT_FALSE(g.controls().PanelToolsBar->isVisibleTo(&g));
    EXPECT_TRUE(g.controls().PanelFormatBar->isHidden());
    EXPECT_FALSE(g.controls().PanelStatusBar->isVisibleTo(&g));
    EXPECT_TRUE(g.controls().TabBar->isVisible());
    EXPECT_EQ(g.controls().TabBar->width(), 231);
    EXPECT_FALSE(g.controls().TreeDiary->autoExpand());
    EXPECT_TRUE(g.controls().MenuToolsToolsBarBottom->isChecked());
    EXPECT_EQ(toolsBarIndex(), statusBarIndex() - 1) << "just above the status line";
    EXPECT_TRUE(allSoundsOn(false));
    EXPECT_FALSE(g.controls().MenuToolsQuitWarning->isChecked());
    EXPECT_TRUE(g.controls().LabelCaption->styleSheet().contains(QColor(10, 20, 30).name()));
    EXPECT_EQ(g.controls().StatusBar->palette().color(QPalette::WindowText), QColor(200, 100, 50));
    EXPECT_EQ(g.controls().StatusBar->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(g.controls().PanelEdit->palette().color(QPalette::Window), QColor(255, 0, 128));
    // Colours are kept as blue × 65536 + green × 256 + red.
    EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("User:tesmora"),
                                             QStringLiteral("TitleFontColor")),
              30 * 65536 + 20 * 256 + 10);
}

TEST_F(UserSettingsTest, ASecondUserKeepsSettingsOfItsOwn) {
    // Sample data supplies the other account logged in below.
    fillSampleData(workspace().ADOConnection);
    // tesmora turns the quit warning off, hides the status line and widens the navigator, so the
    // first restart asks nothing and the other user's defaults stand apart.
    controls().MenuToolsQuitWarning->trigger();
    controls().MenuViewStatusBar->trigger();
    form().viewCommands().SetNavigatorWidth(250);

    // A name with a quote and non-ASCII letters, used unchanged in the section name checked at the
    // end.
    const QString other = QStringLiteral("O'Neil 赵");
    restart(other);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(controls().MenuToolsQuitWarning->isChecked());
    EXPECT_TRUE(controls().PanelStatusBar->isVisible());
    EXPECT_EQ(controls().TabBar->width(), 173);

    restart(QStringLiteral("tesmora"));
    // Coming back, restart sees the other user's warning still on and answers the one question it
    // asks.
    ASSERT_EQ(dialogs.asked.size(), 1) << "the other user is still asked";
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("是否要退出岚舟随记？"));
    EXPECT_FALSE(controls().MenuToolsQuitWarning->isChecked());
    EXPECT_FALSE(controls().PanelStatusBar->isVisibleTo(&form()));
    EXPECT_EQ(controls().TabBar->width(), 250);

    // The other user changed nothing, so its own section holds the defaults.
    EXPECT_EQ(values(QStringLiteral("User:") + other), kDefaults);
}

TEST_F(UserSettingsTest, AHiddenNavigatorKeepsTheWidthItHadWhenLastShown) {
    const auto storedWidth = [this] {
        return IniFile(iniPath()).readInteger(QStringLiteral("User:tesmora"),
                                              QStringLiteral("NavigatorWidth"));
    };
    // The tree button toggles the navigator, and settle lets the layout follow before the next
    // check.
    const auto flipNavigator = [this] {
        QTest::mouseClick(controls().BtnViewTree, Qt::LeftButton);
        settle();
    };
    settle();
    form().viewCommands().SetNavigatorWidth(231);
    settle();
    flipNavigator();
    ASSERT_FALSE(controls().TabBar->isVisibleTo(&form()));

    restart(QStringLiteral("tesmora"));
    // Closing with the navigator hidden stores the width it had when last shown.
    EXPECT_EQ(storedWidth(), 231) << "hidden at close";
    ASSERT_FALSE(controls().TabBar->isVisibleTo(&form()));

    // Hidden all through the run: the width read at the start goes back.
    restart(QStringLiteral("tesmora"));
    EXPECT_EQ(storedWidth(), 231) << "never shown in the run";
    flipNavigator();
    EXPECT_EQ(controls().TabBar->width(), 231);
}

TEST_F(UserSettingsTest, SettingsOfAnOlderVersionUnderTheBareNameAreRead) {
    restart(QStringLiteral("tesmora"));
    dialogs.asked.clear();
    // The warning is unchecked with setChecked, not trigger, so this close asks nothing. The
    // section it writes is then erased and replaced by two keys under the bare name.
    controls().MenuToolsQuitWarning->setChecked(false);
    ASSERT_TRUE(form().close());
    mainForm.reset();
    {
        IniFile ini(iniPath());
        ini.eraseSection(QStringLiteral("User:tesmora"));
        ini.writeString(QStringLiteral("tesmora"), QStringLiteral("NavigatorWidth"),
                        QStringLiteral("205"));
        ini.writeString(QStringLiteral("tesmora"), QStringLiteral("StatusBarVisible"),
                        QStringLiteral("0"));
    }
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
    settle();
    EXPECT_EQ(controls().TabBar->width(), 205);
    EXPECT_FALSE(controls().PanelStatusBar->isVisibleTo(&form()));
    EXPECT_TRUE(controls().MenuToolsQuitWarning->isChecked())
        << "a missing key reads as its default";

    // Closing writes the values read from the old section under the prefixed name, while the bare
    // section keeps its two keys.
    dialogs.answer(true);
    ASSERT_TRUE(form().close());
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger(QStringLiteral("User:tesmora"), QStringLiteral("NavigatorWidth")),
              205);
    EXPECT_EQ(ini.keys(QStringLiteral("tesmora")).size(), 2) << "the old section is left alone";
}

TEST_F(UserSettingsTest, AUserNamedLikeTheDataFileListLeavesTheListAlone) {
    // An account whose name equals a bare section already in the file. That section holds one key,
    // the data file's path, with value 0.
    workspace().ADOCommand.execute(QStringLiteral(
        "insert into my_friend (id,name,pswd,class) values ('{列表}','TesmoraFile','581427','F')"));
    {
        IniFile ini(iniPath());
        ini.writeString(QStringLiteral("TesmoraFile"), file.path(), QStringLiteral("0"));
    }
    restart(QStringLiteral("TesmoraFile"));
    // The quit warning still reads as on, so the 0 under the bare name is not taken as a setting,
    // and after close the bare section is unchanged.
    EXPECT_TRUE(controls().MenuToolsQuitWarning->isChecked());
    dialogs.answer(true);
    ASSERT_TRUE(form().close());
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.keys(QStringLiteral("TesmoraFile")), QStringList{file.path()});
    EXPECT_EQ(values(QStringLiteral("User:TesmoraFile")), kDefaults);
}

// One case: a label for test names, two account names, and whether the database engine gives both
// the same diary table.
struct AlikeUsers {
    const char* name;
    QString first;
    QString second;
    bool sameTables;
    // Prints only the label, so gtest reports each case by name.
    friend void PrintTo(const AlikeUsers& c, std::ostream* os) { *os << c.name; }
};

class UsersNamedAlike : public UserSettingsTest,
                        public ::testing::WithParamInterface<AlikeUsers> {};

// Two accounts whose names the engine takes for one share their diary tables,
// and so their window settings; names it tells apart keep both apart.
TEST_P(UsersNamedAlike, ShareSettingsExactlyWhenTheyShareTables) {
    const AlikeUsers& c = GetParam();
    // Counts up to give the two accounts the ids {1} and {2}.
    int id = 0;
    // Each name is turned into an SQL literal by sqlText rather than pasted between quotes.
    for (const QString& user : {c.first, c.second})
        workspace().ADOCommand.execute(
            QStringLiteral(
                "insert into my_friend (id,name,pswd,class) values ('{%1}',%2,'581427','F')")
                .arg(++id)
                .arg(platform::db::sqlText(user)));
    // The first user turns the quit warning off. The second user then sees it off only when both
    // names lead to the same diary table.
    restart(c.first);
    controls().MenuToolsQuitWarning->trigger();
    ASSERT_FALSE(controls().MenuToolsQuitWarning->isChecked());
    restart(c.second);
    // The table list gives the spelling the table was created with, so the second spelling appears
    // only when the engine made a table of its own for it.
    EXPECT_EQ(workspace().ADOConnection.tableNames().contains(core::schema::diaryTable(c.second)),
              !c.sameTables);
    EXPECT_EQ(controls().MenuToolsQuitWarning->isChecked(), !c.sameTables);
    restart(QStringLiteral("tesmora"));
    const QString text = QString::fromUtf8(readFile(iniPath()));
    // The file holds sections for tesmora and the first user, plus one for the second user when
    // the names are kept apart: 3 in all, or 2 for shared names.
    EXPECT_EQ(text.count(QStringLiteral("[User:")), c.sameTables ? 2 : 3) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersNamedAlike,
    ::testing::Values(
        AlikeUsers{"asciiCase", QStringLiteral("Alice"), QStringLiteral("ALICE"), true},
        AlikeUsers{"fullWidthCase", QStringLiteral("Ａｂ"), QStringLiteral("ＡＢ"), false},
        AlikeUsers{"accentedCase", QStringLiteral("Émile"), QStringLiteral("émile"), false},
        AlikeUsers{"hostileText", QStringLiteral("' or '1'='1 甲"),
                   QStringLiteral("' OR '1'='1 甲"), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserSettingsTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowCloses) {
    // A folder where the settings file should be.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    // The yes answers the quit question, asked[0]. The failed write then adds a message naming the
    // file as asked[1], and the window closes anyway.
    dialogs.answer(true);
    EXPECT_TRUE(form().close());
    EXPECT_FALSE(form().isVisible());
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("message"));
    EXPECT_TRUE(dialogs.asked[1].text.contains(iniPath()));
}

TEST_F(UserSettingsTest, MinimiseLockIsWrittenAtOnceAndReadAtEveryShow) {
    // The minimise lock lives in the registry under this key, not in the settings file.
    const QString key = QStringLiteral("software\\Tesmora");
    controls().MenuToolsMinLock->trigger();
    EXPECT_EQ(platform::Registry::read(key, QStringLiteral("MinLock")).toString(),
              QStringLiteral("yes"));
    controls().MenuToolsMinLock->trigger();
    EXPECT_EQ(platform::Registry::read(key, QStringLiteral("MinLock")).toString(),
              QStringLiteral("no"));

    // Values written directly to the registry are picked up when the window is shown again,
    // without a restart.
    platform::Registry::write(key, QStringLiteral("MinLock"), QStringLiteral("yes"));
    form().hide();
    form().show();
    EXPECT_TRUE(controls().MenuToolsMinLock->isChecked());
    platform::Registry::write(key, QStringLiteral("MinLock"), QStringLiteral("YES"));
    form().hide();
    form().show();
    EXPECT_FALSE(controls().MenuToolsMinLock->isChecked()) << "exactly \"yes\"";
}

// A registry on a full disk keeps the old value, and the user is told which
// file and why.
TEST_F(UserSettingsTest, AMinimiseLockOnAFullDiskIsReportedAndTheOldValueKept) {
    // A 64 KiB disk of the test's own; the test is skipped where it cannot be mounted.
    SmallDisk disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString key = QStringLiteral("software\\Tesmora");
    const QString registry = disk.file(QStringLiteral("registry.ini"));
    // Back to the program folder's before the disk goes, for the closing window.
    const struct Restore {
        QString path;
        ~Restore() { platform::Registry::setFile(path); }
    } restore{platform::Registry::file()};
    platform::Registry::setFile(registry);
    // The first toggle writes yes while there is room. After the disk is filled, the second
    // toggle, to no, cannot be written.
    controls().MenuToolsMinLock->trigger();
    disk.fill();
    dialogs.asked.clear();
    controls().MenuToolsMinLock->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("无法写入文件“%1”：磁盘已满").arg(registry));
    EXPECT_EQ(platform::Registry::read(key, QStringLiteral("MinLock")).toString(),
              QStringLiteral("yes"));
}

// 16777215 is 255 × 65536 + 255 × 256 + 255, full blue, green and red.
TEST_F(UserSettingsTest, ColourNumbersAreBlueGreenRed) {
    EXPECT_EQ(core::UserSettings::numberColour(12311257), QColor(217, 218, 187));
    EXPECT_EQ(core::UserSettings::colourNumber(QColor(217, 218, 187)), 12311257);
    EXPECT_EQ(core::UserSettings::numberColour(65280), QColor(0, 255, 0));
    EXPECT_EQ(core::UserSettings::colourNumber(QColor(255, 255, 255)), 16777215);
}

} // namespace
