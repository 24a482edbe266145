/*
 * Tests batch diary import on a data file allowed to grow by only eight pages: a short first file
 * imports and a long second one of 200000 varied characters fails. The test checks the single
 * message shown, the row count for each date and that the file still passes integrity_check.
 */
#include "controls/qel_tab_bar.h"
#include "core/tree_loading.h"
#include "platform/db/sql_text.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Text that does not shrink when the body is packed: varied characters.
QString varied(int characters) {
    // A fixed seed gives the same text on every run; every 60th character is a newline and the
    // rest spread over 20000 code points, so packing barely shrinks it.
    QString text;
    quint32 state = 12345;
    for (int i = 0; i < characters; ++i) {
        state = state * 1103515245u + 12345u;
        text += i % 60 == 59 ? QChar('\n') : QChar(0x4e00 + int((state >> 16) % 20000));
    }
    return text;
}

class FullDiskImport : public MainWindowFixture {
protected:
    // Writes text as UTF-8 into the temp folder and returns the path for the file-dialog answer.
    QString in(const QString& name, const QString& text) {
        const QString path = folder.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text.toUtf8());
        return path;
    }
    qlonglong count(const QString& sql) {
        return workspace().ADOConnection.scalar(sql).toLongLong();
    }

    TempFolder folder;
};

// The data file may grow by a few pages only, as on a disk with little room:
// a short day still fits, a long one no longer does.
TEST_F(FullDiskImport, SaysTheDiskIsFullInChineseAndKeepsTheDaysBefore) {
    platform::db::Connection& c = workspace().ADOConnection;
    // max_page_count is the current page count plus 8, so the file may grow by at most eight
    // pages.
    c.execute("PRAGMA max_page_count = " +
              QString::number(c.scalar("PRAGMA page_count").toInt() + 8));
    const QString days = QStringLiteral("Select Count(*) From ") +
                         platform::db::sqlName(workspace().LoginState.DiaryTable);
    form().treeLoading().LoadDiaryTree(*controls().TreeDiary);
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    // The dialog answer lists both files; their names give the dates compared with InputDate
    // below.
    dialogs.answer(QStringList{in("2024-08-01.txt", QStringLiteral("短的一天 ' or '1'='1")),
                               in("2024-08-02.txt", varied(200000))});
    controls().MenuFileBatchInputDiary->trigger();

    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
              QStringLiteral("文件【2024-08-02.txt】导入失败：磁盘空间已满，数据文件“%1”无法写入。"
                             "请腾出磁盘空间后再试。\n（database or disk is full）")
                  .arg(file.path()));
    EXPECT_EQ(count(days + " Where InputDate=" + platform::db::sqlDate(QDate(2024, 8, 1))), 1);
    EXPECT_EQ(count(days + " Where InputDate=" + platform::db::sqlDate(QDate(2024, 8, 2))), 0);
    EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

} // namespace
