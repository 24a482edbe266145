/*
 * Checks the platform's regular-file helpers on real folder entries. openRegularFile opens a name
 * only when it leads to a plain file, and otherwise returns a Chinese refusal and leaves the QFile
 * closed. regularFileRefusal gives the same verdict without opening anything. regularEntryRefusal
 * judges the folder entry itself, so a link is described as a link to its target. An empty string
 * means the name is accepted, and names mix Chinese characters, quotes and spaces so paths must
 * pass through unaltered.
 */
#include "platform/regular_file.h"
#include "support/bound_socket.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::openRegularFile;
using platform::regularEntryRefusal;
using platform::regularFileRefusal;

namespace {

const QByteArray kText = QStringLiteral("岚舟随记 ' or '1'='1").toUtf8();

// The QFile closes when it leaves scope, so the bytes are on disk before the caller reads them; a
// failed ASSERT here returns from this helper only, not from the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RegularFile, ARegularFileAndALinkToOneAreOpenForReading) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("日记 ' or '1'='1.txt"));
    writeAll(path, kText);
    const QString link = folder.file(QStringLiteral("链接.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    // The link is followed: opened through either name, the file shows the same size and the same
    // bytes.
    for (const QString& name : {path, link}) {
        QFile file;
        EXPECT_EQ(openRegularFile(file, name), QString());
        EXPECT_EQ(file.size(), kText.size());
        EXPECT_EQ(file.readAll(), kText);
        EXPECT_EQ(regularFileRefusal(name), QString());
    }
    EXPECT_EQ(regularEntryRefusal(path), QString());
}

// Whatever else a name stands for is refused unread, with what it is; a
// named pipe is never opened, so nothing waits for a writer.
TEST(RegularFile, AnythingElseIsRefusedUnreadWithWhatItIs) {
    TempFolder folder;
    const WaitingPipe pipe(folder.file(QStringLiteral("管道.txt")), kText);
    const QString pipeLink = folder.file(QStringLiteral("指向管道的链接.txt"));
    ASSERT_TRUE(QFile::link(pipe.path(), pipeLink));
    const QString socket = folder.file(QStringLiteral("套接字"));
    const BoundSocket bound(socket);
    const QString subfolder = folder.file(QStringLiteral("子文件夹.txt"));
    ASSERT_TRUE(QDir().mkpath(subfolder));
    const QString deviceLink = folder.file(QStringLiteral("零' or '1'='1"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), deviceLink));
    const QString brokenLink = folder.file(QStringLiteral("断开的链接"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("已删除.txt")), brokenLink));
    // The fixed sentence plus the system's own text for ENOENT; both the missing file and the link
    // whose target was never created expect it.
    const QString missing = QStringLiteral("文件不存在。（%1）").arg(qt_error_string(ENOENT));
    const auto linkTo = [](const QString& target) {
        return QStringLiteral("这是指向“%1”的链接，不是普通文件。").arg(target);
    };
    // What the name leads to, and what the folder entry itself is.
    const struct {
        // reason is what openRegularFile and regularFileRefusal give after following links; entry
        // is what regularEntryRefusal gives for the entry itself, and in these cases the two
        // differ only for links.
        QString path;
        QString reason;
        QString entry;
    } cases[] = {
        {pipe.path(), QStringLiteral("这是命名管道，不是普通文件。"),
         QStringLiteral("这是命名管道，不是普通文件。")},
        {pipeLink, QStringLiteral("这是命名管道，不是普通文件。"), linkTo(pipe.path())},
        {socket, QStringLiteral("这是套接字，不是普通文件。"),
         QStringLiteral("这是套接字，不是普通文件。")},
        {subfolder, QStringLiteral("这是文件夹，不是文件。"),
         QStringLiteral("这是文件夹，不是文件。")},
        {QStringLiteral("/dev/zero"), QStringLiteral("这是设备，不是普通文件。"),
         QStringLiteral("这是设备，不是普通文件。")},
        {deviceLink, QStringLiteral("这是设备，不是普通文件。"),
         linkTo(QStringLiteral("/dev/zero"))},
        {brokenLink, missing, linkTo(folder.file(QStringLiteral("已删除.txt")))},
        {folder.file(QStringLiteral("没有这个文件.txt")), missing, missing},
    };
    for (const auto& c : cases) {
        QFile file;
        EXPECT_EQ(openRegularFile(file, c.path), c.reason) << c.path.toStdString();
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(regularFileRefusal(c.path), c.reason) << c.path.toStdString();
        EXPECT_EQ(regularEntryRefusal(c.path), c.entry) << c.path.toStdString();
    }
    // Checked after all cases, so no helper opened the pipe, even when it was reached through its
    // link.
    EXPECT_FALSE(pipe.opened());
}
