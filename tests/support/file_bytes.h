#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole file at `path`, making its folder.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
