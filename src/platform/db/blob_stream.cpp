/*
 * Moves BLOB values between files, memory and SQLite rows. A BlobFile names a file on disk and a
 * StoredBlob names a row's column; BlobSource reads either one in order from its start. copyPieces
 * passes those bytes on in pieces of at most kPiece. From there they go to a new file
 * (saveBlobToFile) or into an OpenBlob opened for writing (streamFileIntoBlob). readBlob instead
 * reads the whole value into one QByteArray.
 */
#include "platform/db/blob_stream.h"

#include "platform/db/error.h"
#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {

// Large enough that the per-piece cost vanishes, small beside any stored file.
constexpr qint64 kPiece = 1024 * 1024;

// Only a regular file the user chose is read.
void openChosen(QFile& file, const QString& path) {
    const QString refused = openRegularFile(file, path);
    if (!refused.isEmpty())
        throw Error(unreadableFileText(path, refused));
}

// One row's BLOB opened for SQLite's incremental I/O.
class OpenBlob {
public:
    OpenBlob(sqlite3* db, const StoredBlob& where, bool writable) : m_db(db) {
        const QByteArray table = where.table.toUtf8();
        const QByteArray column = where.column.toUtf8();
        // A null m_blob is what the failure path closes, since the open may leave the pointer
        // unset.
        if (sqlite3_blob_open(db, "main", table.constData(), column.constData(), where.rowid,
                              writable ? 1 : 0, &m_blob) != SQLITE_OK) {
            // The error is taken before closing, so the reported text is the open's own.
            const Error error = engineError(db);
            sqlite3_blob_close(m_blob);
            throw error;
        }
    }
    ~OpenBlob() { sqlite3_blob_close(m_blob); }
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    qint64 size() const { return sqlite3_blob_bytes(m_blob); }
    void read(char* data, qint64 size, qint64 offset) {
        check(sqlite3_blob_read(m_blob, data, int(size), int(offset)));
    }
    void write(const char* data, qint64 size, qint64 offset) {
        check(sqlite3_blob_write(m_blob, data, int(size), int(offset)));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            throw engineError(m_db);
    }

    sqlite3* m_db;
    sqlite3_blob* m_blob = nullptr;
};

// Decides whether a value is only a reference to bytes that still must be read.
bool isReference(const QVariant& value) {
    // Asked of every value read: Qt's own types settle it at once.
    if (value.typeId() < QMetaType::User)
        return false;
    return value.metaType() == QMetaType::fromType<BlobFile>() ||
           value.metaType() == QMetaType::fromType<StoredBlob>();
}

// The bytes of a BlobFile or StoredBlob, read in order into the caller's
// buffers. A file changed since it was chosen is refused.
class BlobSource {
public:
    BlobSource(sqlite3* db, const QVariant& reference) {
        if (reference.metaType() == QMetaType::fromType<BlobFile>()) {
            const BlobFile blob = reference.value<BlobFile>();
            m_path = blob.path;
            openChosen(m_file, m_path);
            const QFileInfo info(blob.path);
            // The size and time kept by blobFromFile must still match, so bytes counted at choice
            // time are the ones streamed.
            if (info.size() != blob.size || info.lastModified() != blob.modified)
                throw Error(QStringLiteral("文件“%1”在选定后已被修改。").arg(blob.path));
            m_size = blob.size;
        } else {
            m_blob.emplace(db, reference.value<StoredBlob>(), false);
            m_size = m_blob->size();
        }
    }
    qint64 size() const { return m_size; }
    qint64 left() const { return m_size - m_done; }
    // Callers must ask for no more than left(): the BLOB branch reads at offset m_done, while the
    // file branch relies on QFile's own position advancing in step.
    void read(char* data, qint64 size) {
        if (m_blob)
            m_blob->read(data, size, m_done);
        else if (m_file.read(data, size) != size)
            throw Error(unreadableFileText(m_path, m_file.errorString()));
        m_done += size;
    }

private:
    QString m_path;
    QFile m_file;
    std::optional<OpenBlob> m_blob;
    qint64 m_size = 0;
    qint64 m_done = 0;
};

// Hands `write` the source's bytes piece by piece.
template <typename Write> void copyPieces(BlobSource& source, Write write) {
    QByteArray piece;
    while (source.left() > 0) {
        piece.resize(qMin(kPiece, source.left()));
        source.read(piece.data(), piece.size());
        write(piece);
    }
}

} // namespace

// The file is opened only to prove it is a readable regular file. It closes on return, and only
// its path, size and modification time are kept.
QVariant blobFromFile(const QString& path) {
    QFile file;
    openChosen(file, path);
    const QFileInfo info(path);
    return QVariant::fromValue(BlobFile{path, info.size(), info.lastModified()});
}

bool isBlobType(int typeId) {
    return typeId == QMetaType::QByteArray || typeId == QMetaType::fromType<BlobFile>().id() ||
           typeId == QMetaType::fromType<StoredBlob>().id();
}

// The result's size comes from the source, so the whole BLOB is held in memory at once.
QVariant readBlob(sqlite3* db, QVariant value) {
    if (!isReference(value))
        return value;
    BlobSource source(db, value);
    QByteArray bytes(source.size(), Qt::Uninitialized);
    source.read(bytes.data(), bytes.size());
    return bytes;
}

QByteArray bytesOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    // A non-byte value goes through its text form, so a number is written as its digits.
    return value.toString().toUtf8();
}

// Any throw skips commit, so the target file is committed only after every piece has been written.
void saveBlobToFile(sqlite3* db, const QVariant& value, const QString& path) {
    SafeFile out(path);
    if (!out.open())
        throw Error(out.errorText());
    auto write = [&](const QByteArray& bytes) {
        if (!out.write(bytes))
            throw Error(out.errorText());
    };
    if (isReference(value)) {
        BlobSource source(db, value);
        copyPieces(source, write);
    } else {
        write(bytesOf(value));
    }
    if (!out.commit())
        throw Error(out.errorText());
}

// SQLite's incremental writes cannot grow a BLOB, so the target row must already hold a BLOB of
// the file's size.
void streamFileIntoBlob(sqlite3* db, const BlobFile& file, const StoredBlob& target) {
    BlobSource source(db, QVariant::fromValue(file));
    OpenBlob blob(db, target, true);
    qint64 done = 0;
    // done carries the write offset, because OpenBlob writes at a given position rather than
    // appending.
    copyPieces(source, [&](const QByteArray& piece) {
        blob.write(piece.constData(), piece.size(), done);
        done += piece.size();
    });
}

} // namespace platform::db
