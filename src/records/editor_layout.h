#pragma once

#include <QString>

class QGridLayout;
class QWidget;

namespace controls {
class TDefineEdit;
}

namespace records {

// Lays an editor's fields out on its sub-panel in a grid of rows, each
// field with its caption label (the edit's ticket) on its left.
class EditorLayout {
public:
    explicit EditorLayout(QWidget* panel);

    QWidget* panel() const { return m_panel; }

    // Makes `field` a child of the panel named `name`, captioned `caption`,
    // in grid cell (row, column) spanning `span` field columns.
    template <class Field>
    Field* add(Field* field, const QString& name, const QString& caption, int row, int column,
               int span = 1) {
        place(field, name, caption, row, column, span);
        return field;
    }

private:
    void place(controls::TDefineEdit* field, const QString& name, const QString& caption, int row,
               int column, int span);

    QWidget* m_panel;
    QGridLayout* m_grid;
};

} // namespace records
