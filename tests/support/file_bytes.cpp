/*
 * Writes and reads whole files for tests: writing creates the missing folders and fails the test
 * if the file does not open, while reading gives empty bytes on failure.
 */
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Empty bytes cannot tell an unreadable file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
