/*
 * Builds grid column descriptions for tests, and reads back the texts a grid shows under a title.
 */
#include "support/grid_column.h"

controls::GridColumn gridColumn(const QString& field, const QString& title, int width,
                                Qt::Alignment alignment) {
    controls::GridColumn column;
    column.fieldName = field;
    column.title = title;
    column.width = width;
    column.alignment = alignment;
    // The title takes the same alignment as the cells.
    column.titleAlignment = alignment;
    return column;
}

QStringList columnTexts(const controls::DBGridTen* grid, const QString& title) {
    const QAbstractItemModel& cells = *grid->model();
    QStringList texts;
    // Every column whose header equals `title` adds its texts, so two such columns give both lists
    // one after the other; no match gives an empty list.
    for (int column = 0; column < cells.columnCount(); ++column)
        if (cells.headerData(column, Qt::Horizontal).toString() == title)
            for (int row = 0; row < cells.rowCount(); ++row)
                texts << cells.index(row, column).data().toString();
    return texts;
}
