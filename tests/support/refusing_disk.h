#pragma once

#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// While it lives, no write of this process takes a file past `bytes`: the
// system refuses it with "file too large", as a file system that is full
// would refuse it. Needs no privilege; the limit is lifted again at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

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
