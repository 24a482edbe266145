#include "support/waiting_pipe.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WaitingPipe::WaitingPipe(const QString& path, const QByteArray& text) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo " << name.constData();
        return;
    }
    m_writer = std::thread([this, name, text] {
        while (!m_stop) {
            // Opens only while a reader has the pipe open, waiting.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            m_opened = true;
            const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
            (void)written;
            ::close(fd);
            // The reader reads to the end before the next one is served.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
}

WaitingPipe::~WaitingPipe() {
    m_stop = true;
    if (m_writer.joinable())
        m_writer.join();
}
