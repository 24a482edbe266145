#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// A named pipe that holds whoever opens it for reading, as a real one does,
// until something writes into it. Here that something comes at once:
// whenever a reader waits, `text` is written into the pipe and the pipe
// closed, so the reader goes on with that text, never held for good, and a
// test can tell it opened the pipe.
class WaitingPipe {
public:
    WaitingPipe(const QString& path, const QByteArray& text);
    ~WaitingPipe();
    WaitingPipe(const WaitingPipe&) = delete;
    WaitingPipe& operator=(const WaitingPipe&) = delete;

    QString path() const { return m_path; }
    // Whether anything opened the pipe for reading.
    bool opened() const { return m_opened; }

private:
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};
