#include "platform/print_output.h"

#include "platform/safe_file.h"
#include "platform/system_error.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

PrintOutput::PrintOutput(QPrinter& printer)
    : m_printer(printer), m_target(printer.outputFileName()) {
    if (m_target.isEmpty())
        return;
    m_memory = ::memfd_create("tesmora-print", MFD_CLOEXEC);
    // A name without ".pdf" leaves the printer's output format as it is.
    if (m_memory >= 0)
        printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_memory));
}

PrintOutput::~PrintOutput() {
    if (m_memory < 0)
        return;
    if (m_printer.printerState() != QPrinter::Active)
        m_printer.setOutputFileName(m_target);
    ::close(m_memory);
}

QRect PrintOutput::pageRect() const {
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution());
}

bool PrintOutput::failWriting(int code) {
    m_error = QStringLiteral("无法写入文件“%1”：%2。")
                  .arg(QDir::toNativeSeparators(m_target), systemErrorText(code));
    return false;
}

bool PrintOutput::begin(QPainter& painter) {
    if (!m_target.isEmpty() && m_memory < 0)
        return failWriting(errno);
    if (painter.begin(&m_printer))
        return true;
    m_error = QStringLiteral("没有可用的打印机，无法打印。");
    return false;
}

bool PrintOutput::end(QPainter& painter) {
    painter.end();
    if (m_target.isEmpty())
        return true;
    QByteArray bytes;
    const off_t size = ::lseek(m_memory, 0, SEEK_END);
    if (size < 0 || ::lseek(m_memory, 0, SEEK_SET) < 0)
        return failWriting(errno);
    bytes.resize(qsizetype(size));
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t got = ::read(m_memory, bytes.data() + done, size_t(bytes.size() - done));
        if (got <= 0)
            return failWriting(got < 0 ? errno : EIO);
        done += got;
    }
    // The printer does not tell when its file stopped growing (a limit on
    // file sizes holds for files in memory too); a PDF cut short lacks its
    // closing mark and is never written.
    if (!bytes.trimmed().endsWith("%%EOF"))
        return failWriting(EFBIG);
    const QString failure = SafeFile::writeAll(m_target, bytes);
    if (failure.isEmpty())
        return true;
    m_error = failure + QStringLiteral("。");
    return false;
}

} // namespace platform
