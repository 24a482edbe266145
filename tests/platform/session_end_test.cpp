#include "platform/session_end.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Lets the event loop run until `spy` has seen a signal, for at most 5 s.
bool arrives(QSignalSpy& spy) {
    return !spy.isEmpty() || spy.wait(5000);
}

bool handlerIsDefault(int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

// SIGTERM and SIGHUP no longer end the process; they reach the event loop as
// one request to end the session, however many come, and once the watch is
// gone they end the process again.
TEST(SessionEnd, TheSignalsArriveInTheEventLoopAsOneRequest) {
    ASSERT_TRUE(handlerIsDefault(SIGTERM));
    ASSERT_TRUE(handlerIsDefault(SIGHUP));
    {
        platform::SessionEnd sessionEnd;
        QSignalSpy spy(&sessionEnd, &platform::SessionEnd::requested);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(spy.isEmpty()) << "nothing runs in the handler";
        EXPECT_FALSE(sessionEnd.isRequested());
        ASSERT_TRUE(arrives(spy));
        EXPECT_TRUE(sessionEnd.isRequested());

        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(spy.wait(200));
        EXPECT_EQ(spy.size(), 1);
    }
    EXPECT_TRUE(handlerIsDefault(SIGTERM));
    EXPECT_TRUE(handlerIsDefault(SIGHUP));
}

// SIGHUP alone is the same request.
TEST(SessionEnd, AHangUpIsARequestToo) {
    platform::SessionEnd sessionEnd;
    QSignalSpy spy(&sessionEnd, &platform::SessionEnd::requested);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(arrives(spy));
}

} // namespace
