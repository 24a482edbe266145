#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A file written whole or not at all. The bytes go to a new file beside the
// target, every write and the final flush to disk are checked, and only then
// does the new file take the target's name; on any failure the file that was
// there stays as it was and the partial one is removed. A link at the
// target's name is never written through: the write is refused. So is, as a
// plain write refuses it, a file there that the user may not write.
class SafeFile {
public:
    // What becomes of a file at the target that the user may not write.
    enum class ReadOnly { Refuse, Replace };

    explicit SafeFile(const QString& path, ReadOnly readOnly = ReadOnly::Refuse);
    // A file not committed is removed, the target untouched.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes to disk and puts the file in place of the target.
    bool commit();

    // Why the file could not be written, in Chinese; empty while all went well.
    QString reason() const;
    // "无法写入文件“/path/name”：磁盘已满"; empty while all went well.
    QString errorText() const;

    // Writes `bytes` as the whole file at `path`; the error text, empty on
    // success.
    static QString writeAll(const QString& path, const QByteArray& bytes,
                            ReadOnly readOnly = ReadOnly::Refuse);

    // Writes a file of the program's own settings as it always has: where a
    // link at `path` points, since people keep such files as links into a
    // folder of their own, and also over a file marked read-only.
    static QString writeSettings(const QString& path, const QByteArray& bytes);
    // The file such a write at `path` reaches: where a link there points.
    static QString settingsTarget(const QString& path);

private:
    bool fail(int code);
    void discard();

    QString m_path;
    ReadOnly m_readOnly;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace platform
