#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

namespace platform::sheets {

class ZipPackage;

// One part of a package, read as it inflates; it must not outlive its
// package. A damaged part ends its data early and says why in failure().
class ZipPart : public QIODevice {
public:
    ~ZipPart() override;
    bool isSequential() const override { return true; }
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    friend class ZipPackage;
    ZipPart(ZipPackage& package, QString name, qint64 size);
    qint64 fail();

    ZipPackage& m_package;
    QString m_name;
    qint64 m_size;     // as the package's directory gives it
    qint64 m_read = 0; // inflated so far
    QString m_failure;
};

// A zip file opened for reading its parts, under a limit of inflated bytes
// for all of them together. Each part is charged its size from the
// package's directory before it inflates, and yields no more than that.
class ZipPackage {
public:
    // Throws SheetError when the file is no readable zip.
    ZipPackage(const QString& path, qint64 maxUnpackedBytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // The named part, or null when the package has none. One part at a
    // time: opening another ends the one before. Throws SheetError when the
    // part would break the limit or cannot be opened.
    std::unique_ptr<ZipPart> open(const QString& name);

private:
    friend class ZipPart;

    void* m_zip = nullptr;
    qint64 m_limit;
    qint64 m_left;
    ZipPart* m_current = nullptr;
};

} // namespace platform::sheets
