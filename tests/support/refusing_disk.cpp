/*
 * Mounts a tmpfs of the given size on a temporary folder when the process runs as root, unmounts
 * it on destruction, and fills it by writing blocks until a write comes up short.
 */
#include "support/refusing_disk.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

SmallDisk::SmallDisk(qint64 bytes) {
    if (geteuid() != 0 || !m_dir.isValid())
        return;
    m_mounted = QProcess::execute(QStringLiteral("mount"),
                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                   QStringLiteral("-o"), QStringLiteral("size=%1").arg(bytes),
                                   QStringLiteral("tmpfs"), m_dir.path()}) == 0;
}

SmallDisk::~SmallDisk() {
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
}

void SmallDisk::fill() const {
    QFile filler(file(QStringLiteral("填满.bin")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    // The file is unbuffered, so each write goes straight to the disk, and a full disk shows in
    // that write's result rather than at a later flush.
    while (filler.write(block) == block.size()) {
    }
}
