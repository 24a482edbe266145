#pragma once

#include <QDate>
#include <QStringList>

namespace core {

// What the file manager tells of a disk file, by position: 0 its name, 1 its
// size text, 2 its type, 3 its modification time. Throws platform::db::Error
// when there is no such file.
QStringList GetFileDetails(const QString& path);

inline constexpr int kDetailSize = 1;
inline constexpr int kDetailModified = 3;

// The size as the file manager words it: "512 字节", "12.3 KB", "3.00 MB".
QString sizeText(qint64 bytes);

// The date of a modification-time text of the details; throws
// platform::db::Error when the text holds no date.
QDate detailDate(const QString& text);

} // namespace core
