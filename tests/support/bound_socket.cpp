/*
 * Binds a stream socket of the local domain at a path for the object's lifetime and closes it on
 * destruction.
 */
#include "support/bound_socket.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

BoundSocket::BoundSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name and its terminating zero must fit in sun_path; qstrncpy below always writes that
    // zero.
    EXPECT_LT(name.size(), qsizetype(sizeof address.sun_path));
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

BoundSocket::~BoundSocket() {
    ::close(m_fd);
}
