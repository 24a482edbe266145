#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace platform::db {

// A BLOB value still in its file, as Field::loadFromFile sets it: the bytes
// are streamed into the data file when the row is posted, and read from the
// file only when the value itself is read. A file changed since it was
// chosen is refused rather than read.
struct BlobFile {
    QString path;
    qint64 size = 0;
    QDateTime modified;
};

// A BLOB value in the data file, named by its row: what a posted BlobFile
// becomes, read back in pieces.
struct StoredBlob {
    QString table;
    QString column;
    qint64 rowid = 0;
};

// A BlobFile value for the file at `path`; throws Error when it cannot be read.
QVariant blobFromFile(const QString& path);
// Whether values of this type are bytes: loaded, in a file or in the data file.
bool isBlobType(int typeId);
// A value with a BlobFile or StoredBlob read whole; any other value as it is.
QVariant readBlob(sqlite3* db, QVariant value);
// A value as bytes: a BLOB's own, a text's UTF-8.
QByteArray bytesOf(const QVariant& value);
// Writes a value's bytes to a file, a BlobFile or StoredBlob piece by piece.
void saveBlobToFile(sqlite3* db, const QVariant& value, const QString& path);
// Fills the BLOB at `target`, zeroes of the file's size, with the file's bytes.
void streamFileIntoBlob(sqlite3* db, const BlobFile& file, const StoredBlob& target);

} // namespace platform::db
