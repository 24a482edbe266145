#pragma once

#include "controls/db_grid_ten.h"

// A grid column showing `field` (none when empty), its cells and title
// aligned alike.
controls::GridColumn gridColumn(const QString& field, const QString& title, int width,
                                Qt::Alignment alignment = Qt::AlignLeft);

// The texts the cells of the column titled `title` show, top to bottom.
QStringList columnTexts(const controls::DBGridTen* grid, const QString& title);
