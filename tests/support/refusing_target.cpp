/*
 * Sets up a file that a test's write must fail on, in the way a Refusal names, and checks
 * afterwards that the failure changed nothing. prepare puts the old bytes on a small disk it then
 * fills, behind a link, or in a read-only file. write runs the test's code, and for FileTooLarge
 * it does so under a limit of the old file's size. error and expectKept give what the test
 * compares against.
 */
#include "support/refusing_target.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                               QDir::NoDotAndDotDot | QDir::System);
    // The filler that SmallDisk::fill writes is not counted as something the failed write left
    // behind.
    names.removeAll(QStringLiteral("填满.bin"));
    return names;
}

} // namespace

RefusingTarget::RefusingTarget(Refusal refusal, const QString& name, const QByteArray& old)
    : m_refusal(refusal), m_old(old) {
    prepare(name);
}

void RefusingTarget::prepare(const QString& name) {
    QString folder = m_folder.path();
    if (m_refusal == Refusal::DiskFull) {
        m_disk = std::make_unique<SmallDisk>(64 * 1024);
        m_available = m_disk->isMounted();
        if (!m_available)
            return;
        folder = m_disk->path();
    }
    m_path = QDir(folder).filePath(name);
    m_kept = m_path;
    if (m_refusal == Refusal::Link) {
        // The link alone in a folder of its own, the file it points to outside.
        m_kept = m_folder.file(QStringLiteral("别处的文件"));
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("选定的文件夹")));
        m_path = QDir(folder).filePath(QStringLiteral("选定的文件夹/") + name);
        ASSERT_TRUE(QFile::link(m_kept, m_path));
    }
    writeFile(m_kept, m_old);
    if (m_refusal == Refusal::ReadOnly)
        ASSERT_TRUE(QFile::setPermissions(m_kept, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther));
    // The old file is written before the fill, so it is there whole, and afterwards the disk has
    // no room for a new write.
    if (m_refusal == Refusal::DiskFull)
        m_disk->fill();
}

RefusingTarget::~RefusingTarget() = default;

void RefusingTarget::write(const std::function<void()>& write) const {
    if (m_refusal != Refusal::FileTooLarge) {
        write();
        return;
    }
    // The limit object lives only for this call, so only `write` runs with the process's files
    // held to the old file's size.
    const FileSizeLimit limit(m_old.size());
    write();
}

QString RefusingTarget::reason() const {
    const char* reasons[] = {"文件过大", "磁盘已满", "这是一个链接，为安全起见没有写入",
                             "没有写入权限"};
    // The texts follow the order of the Refusal enumerators, since the cast to int picks one by
    // position.
    return QString::fromUtf8(reasons[int(m_refusal)]);
}

QString RefusingTarget::error() const {
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(m_path), reason());
}

void RefusingTarget::expectKept() const {
    EXPECT_EQ(readFile(m_kept), m_old);
    const QString folder = QFileInfo(m_path).absolutePath();
    // Only the target's own name may remain in its folder: no temporary or partly written file
    // beside it.
    EXPECT_EQ(entries(folder), QStringList{QFileInfo(m_path).fileName()});
    if (m_refusal == Refusal::Link)
        EXPECT_TRUE(QFileInfo(m_path).isSymLink());
}
