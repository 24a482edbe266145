#pragma once

#include "support/file_faults.h"

#include <QString>
#include <QTemporaryDir>

// A file system of its own, `bytes` large, that fills up for real ("no
// space left on device"). Mounting needs root, as in CI; elsewhere
// isMounted() is false and a test skips what needs it.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Fills what is left of the disk.
    void fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
