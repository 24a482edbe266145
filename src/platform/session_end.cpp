/*
 * Turns the end of the session into one Qt signal. The constructor opens a non-blocking pipe,
 * watches its reading end with a socket notifier, and points SIGTERM and SIGHUP at a handler that
 * writes a byte into it. When it can, it also forwards the session manager's save request. Both
 * paths meet in request(), which emits requested() only the first time. The pipe and the saved
 * handlers are globals, so only one instance may live at a time.
 */
#include "platform/session_end.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

const int kSignals[] = {SIGTERM, SIGHUP};

// The pipe from the handlers to the event loop; one SessionEnd at a time.
int g_pipe[2] = {-1, -1};
struct sigaction g_before[std::size(kSignals)];

// Only what is safe in a signal handler: a write that never waits.
void onSignal(int) {
    // write() may change errno under the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    // If the pipe is full, the byte is dropped; the bytes already waiting still wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd() {
    Q_ASSERT(g_pipe[0] < 0);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SessionEnd: no pipe for the signals (%s)", strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
    } else {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            // Draining every byte keeps the notifier from firing again, so a burst of signals
            // gives one request.
            while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
            }
            request();
        });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Calls the signal interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &action, &g_before[i]);
    }
#if QT_CONFIG(sessionmanager)
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { request(); });
#endif
}

SessionEnd::~SessionEnd() {
    if (g_pipe[0] < 0)
        return;
    // The old handlers come back before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_before[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SessionEnd::request() {
    if (m_requested)
        return;
    m_requested = true;
    emit requested();
}

} // namespace platform
