#pragma once

#include <QFile>
#include <QString>

namespace platform::sheets {

// Why a workbook file could not be opened or mapped, in Chinese: the
// system's own text is English, so it only follows in brackets.
QString openFailure(const QString& path, const QFile& file);

} // namespace platform::sheets
