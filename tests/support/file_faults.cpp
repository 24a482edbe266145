/*
 * Damages files and withholds file access for the length of a scope. Two helpers change a file's
 * bytes for good; ReadsRefused, WritesRefused and FileSizeLimit each change the thread's
 * capabilities, a file's mode, the effective user or the file-size limit in the constructor and
 * put it back in the destructor, so each must be destroyed before the next test.
 */
#include "support/file_faults.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

void cutShort(const QString& path, qint64 size) {
    ASSERT_TRUE(QFile::resize(path, size)) << path.toStdString();
}

void overwriteMiddle(const QString& path, int count) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    // Writes count bytes starting at half the size: in a 1000-byte file, count 16 overwrites bytes
    // 500 to 515.
    ASSERT_TRUE(file.seek(file.size() / 2));
    ASSERT_EQ(file.write(QByteArray(count, '\x5a')), count);
    ASSERT_TRUE(file.flush());
}

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Keeps the permission and special bits, dropping the file type.
    return info.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

uid_t unprivilegedUser() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// This thread's capabilities, two words of each set.
struct Capabilities {
    // Version 3 of the interface takes two data words, capabilities 0 to 31 in the first and 32 to
    // 63 in the second.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

Capabilities threadCapabilities() {
    Capabilities capabilities;
    EXPECT_EQ(::syscall(SYS_capget, &capabilities.header, capabilities.data), 0);
    return capabilities;
}

void setThreadCapabilities(Capabilities capabilities) {
    EXPECT_EQ(::syscall(SYS_capset, &capabilities.header, capabilities.data), 0);
}

} // namespace

ReadsRefused::ReadsRefused(const QString& path, mode_t mode) : m_path(path), m_mode(modeOf(path)) {
    Capabilities capabilities = threadCapabilities();
    // Both below 32: the first word of the set holds them.
    static_assert(CAP_DAC_OVERRIDE < 32 && CAP_DAC_READ_SEARCH < 32);
    // The destructor restores this word of effective capabilities.
    m_effective = capabilities.data[0].effective;
    // Without these two capabilities the mode bits refuse reads even to root.
    capabilities.data[0].effective &=
        ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    // Still permitted, so the destructor may take them up again.
    setThreadCapabilities(capabilities);
    setMode(m_path, mode);
}

ReadsRefused::~ReadsRefused() {
    setMode(m_path, m_mode);
    Capabilities capabilities = threadCapabilities();
    capabilities.data[0].effective = m_effective;
    setThreadCapabilities(capabilities);
}

WritesRefused::WritesRefused(const QString& path)
    : m_path(path), m_folder(QFileInfo(path).absolutePath()), m_mode(modeOf(path)),
      m_folderMode(modeOf(m_folder)), m_asRoot(::geteuid() == 0) {
    // Read-only for everyone; a folder keeps its execute bits so it can still be entered.
    setMode(m_path, QFileInfo(path).isDir() ? 0555 : 0444);
    if (!m_asRoot)
        return;
    // The unprivileged user passes through the folder only while this lives.
    setMode(m_folder, m_folderMode | 0011);
    // Root ignores mode bits, so the effective user changes to an unprivileged one until the
    // destructor.
    EXPECT_EQ(::seteuid(unprivilegedUser()), 0) << "root without the right to change its user";
}

WritesRefused::~WritesRefused() {
    if (m_asRoot) {
        // Root is taken back first, since the unprivileged user may not change modes of files it
        // does not own.
        EXPECT_EQ(::seteuid(0), 0);
        setMode(m_folder, m_folderMode);
    }
    setMode(m_path, m_mode);
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    rlimit limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    m_softLimit = quint64(limit.rlim_cur);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays as it was.
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The soft limit and the handler saved in the constructor are put back.
    limit.rlim_cur = rlim_t(m_softLimit);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, m_handler);
}
