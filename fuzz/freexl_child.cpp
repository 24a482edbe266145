#include "freexl_child.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_wire.h"
#include "platform/sheets/xls_reader_process.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Where the sanitizers call on a fault they report; libFuzzer saves the
// input there as a crash. Absent from builds without them.
extern "C" void __sanitizer_set_death_callback(void (*)()) __attribute__((weak));

namespace fuzz {

namespace {

using namespace platform::sheets;

// The harness itself cannot go on: no pipe, no process.
[[noreturn]] void harnessFailed(const char* what) {
    std::perror(what);
    std::abort();
}

// The address sanitizer reserves terabytes up front, so the child's limit
// counts from what this process already holds.
rlim_t addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        harnessFailed("/proc/self/statm");
    return rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
           rlim_t(sysconf(_SC_PAGESIZE));
}

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

[[noreturn]] void readHere(FreeXlRead read, const QString& path, QByteArrayView workbook,
                           const ReadLimits& limits, int answerFd, rlim_t addressSpace) {
    // A fault here ends this process as it would end the reader program:
    // the fuzzer's handlers would save the input as a crash of ours.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, SIG_DFL);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    // Below libFuzzer's malloc limit, whose report would save the input too.
    setLimit(RLIMIT_AS, addressSpace, addressSpace);
    // SIGXCPU at the soft limit, SIGKILL a second later.
    const auto cpuSeconds = rlim_t(limits.readerCpuSeconds);
    setLimit(RLIMIT_CPU, cpuSeconds, cpuSeconds + 1);
    setLimit(RLIMIT_CORE, 0, 0);

    bool sent = false;
    try {
        sent = sendAnswer(answerFd, [&] { return read(path, workbook, limits); });
    } catch (const std::bad_alloc&) {
        ::_exit(kReaderOutOfMemory);
    }
    // No exit handlers: they are the fuzzer's.
    ::_exit(sent ? 0 : 1);
}

SheetError childFailed(const QString& why) {
    return SheetError(QStringLiteral("读取 Excel 5.0/95 工作簿的子进程%1。").arg(why));
}

} // namespace

Sheet readInChild(FreeXlRead read, const QString& path, QByteArrayView workbook,
                  const ReadLimits& limits) {
    const rlim_t addressSpace = addressSpaceInUse() + rlim_t(limits.readerAddressSpace);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        harnessFailed("pipe2");
    const pid_t child = ::fork();
    if (child < 0)
        harnessFailed("fork");
    if (child == 0) {
        ::close(ends[0]);
        readHere(read, path, workbook, limits, ends[1], addressSpace);
    }
    ::close(ends[1]);

    // The answer until the child closes its end, then the child's end, both
    // within the deadline; the fuzzer's timer interrupts the waits.
    QDeadlineTimer deadline(limits.readerWallMilliseconds);
    QByteArray answer;
    bool timedOut = false;
    for (;;) {
        pollfd ready{ends[0], POLLIN, 0};
        const int n = ::poll(&ready, 1, int(deadline.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            timedOut = true;
            break;
        }
        char bytes[1 << 16];
        const ssize_t got = ::read(ends[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        answer.append(bytes, got);
    }
    ::close(ends[0]);
    int status = 0;
    for (bool ended = false; !timedOut && !ended;) {
        const pid_t gone = ::waitpid(child, &status, WNOHANG);
        if (gone < 0 && errno != EINTR)
            harnessFailed("waitpid");
        ended = gone == child;
        timedOut = !ended && deadline.hasExpired();
        if (!ended)
            ::usleep(200);
    }
    if (timedOut) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        throw childFailed(QStringLiteral("超过 %1 秒仍未读完，已被中止")
                              .arg(limits.readerWallMilliseconds / 1000.0));
    }
    if (WIFSIGNALED(status))
        throw childFailed(QStringLiteral("意外终止（信号 %1）").arg(WTERMSIG(status)));
    if (WEXITSTATUS(status) == kReaderOutOfMemory)
        throw childFailed(
            QStringLiteral("所需内存超过 %1 MB").arg(limits.readerAddressSpace / (1024 * 1024)));
    if (WEXITSTATUS(status) != 0)
        throw childFailed(QStringLiteral("意外退出（退出码 %1）").arg(WEXITSTATUS(status)));
    return decodeSheet(answer, limits);
}

Sheet readWithFreeXlInChild(const QString& path, QByteArrayView workbook,
                            const ReadLimits& limits) {
    return readInChild(readWithFreeXl, path, workbook, limits);
}

} // namespace fuzz
