#include "core/main_controls.h"
#include "support/main_window_fixture.h"
#include "support/source_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The help document the build placed beside the program.
QString placedHelp() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmora.html"));
}

// The help as a reader sees it in the browser.
QString helpAsShown() {
    QTextDocument page;
    page.setHtml(readText(placedHelp()));
    return page.toPlainText();
}

// The page written by hand with the licence written in where it says, and
// nothing else changed.
TEST(HelpDocument, TheBuildPlacesTheHelpWithTheLicenceBesideTheProgram) {
    ASSERT_TRUE(QFile::exists(placedHelp())) << placedHelp().toStdString();
    const QString licence = readText(sourceFile(QStringLiteral("LICENSE")));
    ASSERT_TRUE(licence.startsWith(QStringLiteral("MIT License\n")));
    EXPECT_TRUE(licence.contains(QStringLiteral("Copyright (c) 2026 岚舟随记的作者")));
    const QString page = readText(sourceFile(QStringLiteral("resources/help/tesmora.html")));
    EXPECT_EQ(page.count(QStringLiteral("<!-- LICENSE -->")), 1);
    EXPECT_EQ(readText(placedHelp()),
              QString(page).replace(QStringLiteral("<!-- LICENSE -->"), licence.toHtmlEscaped()));
    EXPECT_TRUE(helpAsShown().contains(licence.trimmed()));
}

class HelpOfTheWindow : public MainWindowFixture {
protected:
    // A caption as the help names it: without the mnemonic marks.
    static QString named(const QString& caption) {
        return QString(caption).remove(QLatin1Char('&')).trimmed();
    }
    void collectMenu(const QMenu* menu, QStringList& out) {
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            out << named(action->text());
            if (action->menu())
                collectMenu(action->menu(), out);
        }
    }
};

// Every command the window offers, in its menus, its context and tray menus,
// its tool bar and its format bar, is named in the help as the window names it.
TEST_F(HelpOfTheWindow, NamesEveryCommandAsTheWindowDoes) {
    QStringList commands;
    for (const QMenu* menu : {controls().MainMenu, controls().PopupMenu, controls().PopupMenuTray})
        collectMenu(menu, commands);
    for (const QWidget* bar : {controls().PanelToolsBar, controls().PanelFormatBar})
        for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>())
            if (!button->toolTip().isEmpty())
                commands << named(button->toolTip());
    ASSERT_GT(commands.size(), 80);
    const QString help = helpAsShown();
    for (const QString& command : commands)
        EXPECT_TRUE(help.contains(command)) << command.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("帮助目录及许可协议（F1）")));
}

} // namespace
