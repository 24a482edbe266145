#include "platform/regular_file.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::openRegularFile;

namespace {

const QByteArray kText = QStringLiteral("岚舟随记 ' or '1'='1").toUtf8();

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A socket bound at `path` while it lives.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        EXPECT_LT(name.size(), qsizetype(sizeof address.sun_path));
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~BoundSocket() { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

TEST(RegularFile, ARegularFileAndALinkToOneAreOpenForReading) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("日记 ' or '1'='1.txt"));
    writeAll(path, kText);
    const QString link = folder.file(QStringLiteral("链接.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& name : {path, link}) {
        QFile file;
        EXPECT_EQ(openRegularFile(file, name), QString());
        EXPECT_EQ(file.size(), kText.size());
        EXPECT_EQ(file.readAll(), kText);
    }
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
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {pipe.path(), QStringLiteral("这是命名管道，不是普通文件。")},
        {pipeLink, QStringLiteral("这是命名管道，不是普通文件。")},
        {socket, QStringLiteral("这是套接字，不是普通文件。")},
        {subfolder, QStringLiteral("这是文件夹，不是文件。")},
        {QStringLiteral("/dev/zero"), QStringLiteral("这是设备，不是普通文件。")},
        {folder.file(QStringLiteral("没有这个文件.txt")),
         QStringLiteral("文件不存在。（%1）").arg(qt_error_string(ENOENT))},
    };
    for (const auto& c : cases) {
        QFile file;
        EXPECT_EQ(openRegularFile(file, c.path), c.reason) << c.path.toStdString();
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_FALSE(pipe.opened());
}
