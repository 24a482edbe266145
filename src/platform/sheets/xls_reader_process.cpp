/*
 * Reads an .xls in a separate reader program and takes the sheet back over its standard output. On
 * the program's side, readXlsInReaderProcess starts the reader with resource limits that are set
 * between fork and exec. It feeds the reader's output to a SheetDecoder inside a local event loop
 * as the output arrives, and turns a timeout, an oversized or garbled answer, a signal or a
 * nonzero exit into a SheetError. On the reader's side, runXlsReader parses its arguments and
 * reads with readXls, then sendAnswer writes either the encoded sheet or the encoded refusal. Exit
 * codes 0, kBadArguments and kReaderOutOfMemory are what the two sides agree on.
 */
#include "xls_reader_process.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_wire.h"
#include "platform/sheets/xls_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <new>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace platform::sheets {

namespace {

// Also returned when the answer cannot be written; the program side reports it, like any other
// nonzero code except kReaderOutOfMemory, as an unexpected exit.
constexpr int kBadArguments = 2;
// Far above what a workbook within the read limits sends, each of its texts
// once.
constexpr qint64 kMaxAnswerBytes = 1LL << 30;

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

// Runs in the reader's process between fork and exec, so only calls that
// are safe there.
void limitReader(rlim_t addressSpace, rlim_t cpuSeconds) {
    if (kXlsReaderAddressSpaceLimited)
        setLimit(RLIMIT_AS, addressSpace, addressSpace);
    // SIGXCPU at the soft limit, SIGKILL a second later.
    setLimit(RLIMIT_CPU, cpuSeconds, cpuSeconds + 1);
    // A zero file size limit keeps the reader from growing any file it writes, and a zero core
    // size means a crash leaves no core file.
    setLimit(RLIMIT_FSIZE, 0, 0);
    setLimit(RLIMIT_CORE, 0, 0);
    setLimit(RLIMIT_NOFILE, 32, 32);
}

SheetError readerFailed(XlsKind kind, const QString& why) {
    return SheetError(
        QStringLiteral("读取 %1的程序%2，未读入任何数据。").arg(xlsKindName(kind), why));
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        // A short write moves `at` on by what was written, and an EINTR failure adds nothing, so
        // the loop retries until every byte is out.
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno != EINTR)
            return false;
        at += qMax<ssize_t>(n, 0);
    }
    return true;
}

} // namespace

QString xlsReaderProgram() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("tesmora-xls-reader"));
}

Sheet readXlsInReaderProcess(const QString& path, XlsKind kind, const ReadLimits& limits,
                             const QString& program) {
    QProcess reader;
    reader.setProgram(program);
    reader.setArguments(
        {path, QString::number(limits.maxUnpackedBytes), QString::number(limits.maxCells)});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    const auto addressSpace = rlim_t(limits.readerAddressSpace);
    const auto cpuSeconds = rlim_t(limits.readerCpuSeconds);
    reader.setChildProcessModifier([=] { limitReader(addressSpace, cpuSeconds); });

    SheetDecoder answer(limits);
    qint64 answerBytes = 0;
    std::optional<SheetError> garbled;
    bool tooLong = false;
    bool timedOut = false;
    // No exception may leave a slot: what goes wrong is kept, the reader
    // stopped.
    const auto take = [&] {
        const QByteArray bytes = reader.readAllStandardOutput();
        answerBytes += bytes.size();
        if (garbled || tooLong)
            return;
        // Once more than 1 GiB in total has come in, the answer is abandoned and the reader is
        // killed.
        if (answerBytes > kMaxAnswerBytes) {
            tooLong = true;
            reader.kill();
            return;
        }
        try {
            answer.feed(bytes);
        } catch (const SheetError& e) {
            garbled = e;
            reader.kill();
        }
    };
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::readyReadStandardOutput, &loop, take);
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reader.kill();
    });

    reader.start();
    if (!reader.waitForStarted())
        throw SheetError(
            QStringLiteral("无法启动读取程序“%1”。").arg(QDir::toNativeSeparators(program)));
    deadline.start(limits.readerWallMilliseconds);
    // Paint and timer events go on meanwhile; clicks and keys wait, so no
    // second import starts inside this one.
    if (reader.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (timedOut)
        throw readerFailed(kind, QStringLiteral("超过 %1 秒仍未读完，已被中止")
                                     .arg(limits.readerWallMilliseconds / 1000.0));
    // Where the program stopped the reader, its signal says nothing.
    const auto throwWhatStoppedIt = [&] {
        if (tooLong)
            throw readerFailed(kind, QStringLiteral("送回的数据过多，已被中止"));
        if (garbled)
            throw *garbled;
    };
    // Checked before the exit status, because these cases kill the reader with SIGKILL, which
    // would otherwise read as a processor limit.
    throwWhatStoppedIt();
    if (reader.exitStatus() == QProcess::CrashExit) {
        // The soft processor limit raises SIGXCPU; if that is ignored, the hard limit one second
        // later ends the reader with SIGKILL.
        if (reader.exitCode() == SIGXCPU || reader.exitCode() == SIGKILL)
            throw readerFailed(
                kind,
                QStringLiteral("占用处理器超过 %1 秒，已被中止").arg(limits.readerCpuSeconds));
        throw readerFailed(kind, QStringLiteral("意外终止（信号 %1）").arg(reader.exitCode()));
    }
    if (reader.exitCode() == kReaderOutOfMemory)
        throw readerFailed(kind, QStringLiteral("所需内存超过 %1 MB，已被中止")
                                     .arg(limits.readerAddressSpace / (1024 * 1024)));
    if (reader.exitCode() != 0)
        throw readerFailed(kind, QStringLiteral("意外退出（退出码 %1）").arg(reader.exitCode()));
    // The final drain comes only after a clean exit, so finish() sees the whole answer.
    take();
    throwWhatStoppedIt();
    return answer.finish();
}

int runXlsReader(int argc, char** argv) {
    // Nothing of the program that started it stays open here.
    close_range(3, ~0U, 0);
    if (argc != 4)
        return kBadArguments;
    ReadLimits limits;
    bool sizeOk = false;
    bool cellsOk = false;
    limits.maxUnpackedBytes = QByteArray(argv[2]).toLongLong(&sizeOk);
    limits.maxCells = QByteArray(argv[3]).toLongLong(&cellsOk);
    if (!sizeOk || !cellsOk)
        return kBadArguments;
    try {
        return sendAnswer(STDOUT_FILENO,
                          [&] { return readXls(QFile::decodeName(argv[1]), limits); })
                   ? 0
                   : kBadArguments;
    } catch (const std::bad_alloc&) {
        return kReaderOutOfMemory;
    }
}

bool sendAnswer(int fd, const std::function<Sheet()>& read) {
    QByteArray answer;
    try {
        answer = encodeSheet(read());
    } catch (const SheetError& e) {
        // A refusal is sent as an answer of its own, so the program side raises the reader's own
        // message rather than a generic failure.
        answer = encodeRefusal(e.message());
    }
    return writeAll(fd, answer);
}

} // namespace platform::sheets
