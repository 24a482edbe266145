#pragma once

#include <QString>
#include <QTemporaryDir>

#include "support/qt_printers.h"

// A scratch folder whose path carries Chinese text, so every path the
// program builds is exercised with non-ASCII names.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
