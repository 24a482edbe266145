/*
 * Reads the parts of a zip file through minizip, one at a time, each as a sequential QIODevice.
 * ZipPackage::open locates a part, charges its directory size against the remaining byte budget,
 * opens it and makes it current. ZipPart::readData inflates from the package's shared handle only
 * while its part is current. Opening another part or destroying the part closes the current entry,
 * and a part that is no longer current reads as ended, or as failed.
 */
#include "zip_package.h"

#include "platform/sheets/sheet_error.h"

#include <QFile>

#include <minizip/unzip.h>

#include <algorithm>
#include <climits>

namespace platform::sheets {

namespace {

QString damagedPart(const QString& name) {
    return QStringLiteral("压缩包中的“%1”已损坏。").arg(name);
}

} // namespace

ZipPart::ZipPart(ZipPackage& package, QString name, qint64 size)
    : m_package(package), m_name(std::move(name)), m_size(size) {
    QIODevice::open(QIODevice::ReadOnly);
}

ZipPart::~ZipPart() {
    // Only the current part owns minizip's open entry; a part already replaced leaves that entry
    // alone.
    if (m_package.m_current == this) {
        unzCloseCurrentFile(m_package.m_zip);
        m_package.m_current = nullptr;
    }
}

qint64 ZipPart::fail() {
    m_failure = damagedPart(m_name);
    setErrorString(m_failure);
    return -1;
}

qint64 ZipPart::readData(char* data, qint64 maxSize) {
    // A replaced or finished part reads as ended, or gives -1 if it failed.
    if (m_package.m_current != this)
        return m_failure.isEmpty() ? 0 : -1;
    if (maxSize <= 0)
        return 0; // minizip's 0 would mean the end
    const int n =
        unzReadCurrentFile(m_package.m_zip, data, unsigned(std::min<qint64>(maxSize, INT_MAX)));
    if (n > 0) {
        m_read += n;
        // minizip stops at the directory's size; a part that runs past it
        // is refused even where it would not.
        return m_read > m_size ? fail() : n;
    }
    // Only now, with every byte read, does the checksum say anything.
    const bool whole = n == 0 && unzCloseCurrentFile(m_package.m_zip) == UNZ_OK && m_read == m_size;
    if (n < 0)
        unzCloseCurrentFile(m_package.m_zip);
    // The part stops being current either way, so later reads never reach minizip.
    m_package.m_current = nullptr;
    return whole ? 0 : fail();
}

ZipPackage::ZipPackage(const QString& path, qint64 maxUnpackedBytes)
    : m_limit(maxUnpackedBytes), m_left(maxUnpackedBytes) {
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip)
        throw SheetError(QStringLiteral("压缩包已损坏或不完整。"));
}

ZipPackage::~ZipPackage() {
    unzClose(m_zip);
}

std::unique_ptr<ZipPart> ZipPackage::open(const QString& name) {
    if (m_current) {
        unzCloseCurrentFile(m_zip);
        m_current = nullptr;
    }
    // Part names are compared without case, as the package format asks.
    if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
        return nullptr;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(m_zip) != UNZ_OK)
        throw SheetError(damagedPart(name));
    // With 60 MB left, a part listed as 70 MB is refused. An accepted part's charge stays even if
    // it is never fully read.
    if (info.uncompressed_size > quint64(m_left)) {
        unzCloseCurrentFile(m_zip);
        throw SheetError(
            QStringLiteral("解压后超过 %1 MB，不予读取。").arg(m_limit / (1024 * 1024)));
    }
    m_left -= qint64(info.uncompressed_size);
    std::unique_ptr<ZipPart> part(new ZipPart(*this, name, qint64(info.uncompressed_size)));
    m_current = part.get();
    return part;
}

} // namespace platform::sheets
