#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace controls {
class TDefineEdit;
class TFlatComboCalculator;
class TFlatComboCalendar;
} // namespace controls

namespace records {

// Lays an editor's fields out on its sub-panel in a grid of rows, each
// field with its caption label (the edit's ticket) on its left, or on its
// right where the edit puts its ticket there. Every editor has the same
// rows, each as high as an edit, so that the strip keeps one height.
class EditorLayout {
public:
    static constexpr int kRows = 3;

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

    // A new edit, date edit or calculator edit (showing `format`) placed so.
    controls::TDefineEdit* addEdit(const QString& name, const QString& caption, int row, int column,
                                   int span = 1);
    controls::TFlatComboCalendar* addDate(const QString& name, const QString& caption, int row,
                                          int column);
    controls::TFlatComboCalculator* addNumber(const QString& name, const QString& caption, int row,
                                              int column, const QString& format);

    // The same for a field without a ticket of its own (a list, a memo, a
    // picture), which may span `rowSpan` rows: its caption label, named
    // `name` + "Label", is returned. Without a caption the field also takes
    // the caption's cell, and no label is made.
    QLabel* addCaptioned(QWidget* field, const QString& name, const QString& caption, int row,
                         int column, int span = 1, int rowSpan = 1);

private:
    void place(controls::TDefineEdit* field, const QString& name, const QString& caption, int row,
               int column, int span);

    QWidget* m_panel;
    QGridLayout* m_grid;
};

} // namespace records
