#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace core {

// Hands a file or an address to the program the desktop chooses for it.
// Where the desktop has none, or the one it found ends in failure later, a
// message over `window` names `shown`, so the command never ends unseen.
void openOnDesktop(QWidget& window, const QUrl& target, const QString& shown);

} // namespace core
