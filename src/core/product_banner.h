#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace core {

// When the program was built: the time its file was written, "yyyy-MM-dd hh:mm".
QString programBuildTime();

// The product's banner across the top of a small window: the product name
// on a blue gradient, `logo` (when given) before it and `build` below it on
// the right.
QWidget* productBanner(QWidget* parent, QLabel* build, QLabel* logo = nullptr);

} // namespace core
