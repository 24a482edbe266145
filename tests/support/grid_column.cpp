#include "support/grid_column.h"

controls::GridColumn gridColumn(const QString& field, const QString& title, int width,
                                Qt::Alignment alignment) {
    controls::GridColumn column;
    column.fieldName = field;
    column.title = title;
    column.width = width;
    column.alignment = alignment;
    column.titleAlignment = alignment;
    return column;
}
