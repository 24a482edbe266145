#pragma once

#include <QString>

#include <QtGlobal>

#include <sys/types.h>

// Damage as a crash, a bad disk or a stray program leaves it in a file.
void cutShort(const QString& path, qint64 size);
// Overwrites `count` bytes in the middle of the file.
void overwriteMiddle(const QString& path, int count = 16);

// While it lives, the process cannot write `path`, a file or a folder: its
// mode is read-only for everyone and, when the tests run as root, whom a mode
// does not stop, the effective user is an unprivileged one that can still
// reach it through its folder.
class WritesRefused {
public:
    explicit WritesRefused(const QString& path);
    ~WritesRefused();
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;

private:
    QString m_path;
    QString m_folder;
    mode_t m_mode = 0;
    mode_t m_folderMode = 0;
    bool m_asRoot = false;
};

// While it lives, this thread may not read `path`, a file or a folder: its
// mode is `mode` (0444 leaves a folder's names readable but none of its
// entries reachable, 0111 the reverse) and the thread's capabilities that
// pass over modes, which root has, are put down. The thread keeps its user,
// so it writes the files it owns, the data file among them, as before.
// Capabilities belong to a thread: what is to be refused must run on this one.
class ReadsRefused {
public:
    explicit ReadsRefused(const QString& path, mode_t mode = 0);
    ~ReadsRefused();
    ReadsRefused(const ReadsRefused&) = delete;
    ReadsRefused& operator=(const ReadsRefused&) = delete;

private:
    QString m_path;
    mode_t m_mode = 0;
    // The first word of the thread's effective capabilities, as it was.
    quint32 m_effective = 0;
};

// While it lives, no file of the process may grow past `bytes`, as on a disk
// with no room left: a write beyond fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    quint64 m_softLimit = 0;
    void (*m_handler)(int) = nullptr;
};
