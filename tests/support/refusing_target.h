#pragma once

#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <ostream>

// The ways a file chosen by the user refuses the checked write.
enum class Refusal { FileTooLarge, DiskFull, Link, ReadOnly };

inline void PrintTo(Refusal refusal, std::ostream* os) {
    const char* names[] = {"FileTooLarge", "DiskFull", "Link", "ReadOnly"};
    *os << names[int(refusal)];
}

// A file that was there before, at a name that refuses being written in one
// of those ways: a file on a disk with no room (mounted, so root only) or
// while the process's files are held small, a link to a file elsewhere, a
// file marked read-only.
class RefusingTarget {
public:
    RefusingTarget(Refusal refusal, const QString& name, const QByteArray& old);
    ~RefusingTarget();
    RefusingTarget(const RefusingTarget&) = delete;
    RefusingTarget& operator=(const RefusingTarget&) = delete;

    // False where this machine cannot set the case up: then the test skips.
    bool available() const { return m_available; }
    QString path() const { return m_path; }
    // Runs `write` while the target refuses it.
    void write(const std::function<void()>& write) const;
    // Why it is refused, in Chinese.
    QString reason() const;
    // What the user is told: "无法写入文件“…”：" and the reason.
    QString error() const;
    // The old file is as it was, the link still a link, and nothing else is
    // left in the folder.
    void expectKept() const;

private:
    void prepare(const QString& name);

    Refusal m_refusal;
    QByteArray m_old;
    TempFolder m_folder;
    std::unique_ptr<SmallDisk> m_disk;
    QString m_path;
    // The file holding the old bytes: the target, or what the link points at.
    QString m_kept;
    bool m_available = true;
};
