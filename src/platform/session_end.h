#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// The end of the desktop session as the program hears of it: the session
// manager's request to save, which it sends before it ends the session,
// SIGTERM, which the session sends the programs still running at its end, and
// SIGHUP, which the end of a terminal or login sends. The signal handlers only
// write into a pipe, whose reading end the event loop watches, so the request
// reaches the program in its event loop like any other event, once, however
// often it comes. While one lives, the signals no longer end the process.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    SessionEnd();
    // The handlers there were before come back.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Whether the end was requested.
    bool isRequested() const { return m_requested; }

signals:
    // The first request; later ones are the same end.
    void requested();

private:
    void request();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};

} // namespace platform
