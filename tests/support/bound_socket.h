#pragma once

#include <QString>

// A local socket bound at `path` while it lives, as a running server leaves
// one in a folder.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int m_fd;
};
