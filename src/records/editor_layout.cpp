/*
 * Places editor fields on a sub-panel's grid, where each field column c takes two grid columns: 2c
 * for the caption and 2c+1 onward for the field. place serves edits that carry their own ticket
 * and reserves the ticket's width with an empty spacer. addCaptioned makes a separate QLabel for
 * any other widget. The constructor fixes every row's minimum height before any field is placed.
 */
#include "records/editor_layout.h"

#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"

#include <QGridLayout>
#include <QLabel>

namespace records {

EditorLayout::EditorLayout(QWidget* panel) : m_panel(panel), m_grid(new QGridLayout(panel)) {
    m_grid->setContentsMargins(6, 6, 6, 6);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(6);
    // A default edit, built only to be measured, sets every row's minimum height. Rows holding
    // only a memo or nothing therefore stay as high as the others.
    const int rowHeight = controls::TDefineEdit().sizeHint().height();
    for (int row = 0; row < kRows; ++row)
        m_grid->setRowMinimumHeight(row, rowHeight);
}

void EditorLayout::place(controls::TDefineEdit* field, const QString& name, const QString& caption,
                         int row, int column, int span) {
    field->setParent(m_panel);
    field->setObjectName(name);
    field->setTicketCaption(caption);
    field->setAccessibleName(caption);
    field->Ticket()->setObjectName(name + QStringLiteral("Ticket"));
    // The ticket sits in the free cell beside its field: the caption cell on
    // its left, or, for a ticket on the right, the cell after the field.
    const int captionWidth = field->Ticket()->sizeHint().width() + field->TicketSpace();
    const bool right = field->ticketPosition() == controls::TicketPosition::Right;
    // Example: column 1 with a left ticket puts the spacer in grid column 2 and the field in
    // column 3. Column 0 with a right ticket and span 1 puts the field in column 0 and the spacer
    // in column 1.
    const int first = column * 2 + (right ? 0 : 1);
    m_grid->addItem(new QSpacerItem(captionWidth, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), row,
                    right ? first + span * 2 - 1 : column * 2);
    // A field spanning n field columns takes 2n-1 grid columns, including the caption cells
    // between them.
    m_grid->addWidget(field, row, first, 1, span * 2 - 1);
    m_grid->setColumnStretch(column * 2 + 1, 1);
}

controls::TDefineEdit* EditorLayout::addEdit(const QString& name, const QString& caption, int row,
                                             int column, int span) {
    return add(new controls::TDefineEdit, name, caption, row, column, span);
}

controls::TFlatComboCalendar* EditorLayout::addDate(const QString& name, const QString& caption,
                                                    int row, int column) {
    return add(new controls::TFlatComboCalendar, name, caption, row, column);
}

controls::TFlatComboCalculator* EditorLayout::addNumber(const QString& name, const QString& caption,
                                                        int row, int column,
                                                        const QString& format) {
    auto* field = add(new controls::TFlatComboCalculator, name, caption, row, column);
    field->setDisplayFormat(format);
    return field;
}

QLabel* EditorLayout::addCaptioned(QWidget* field, const QString& name, const QString& caption,
                                   int row, int column, int span, int rowSpan) {
    field->setParent(m_panel);
    field->setObjectName(name);
    // Only a widget whose horizontal policy can grow makes its column stretch.
    if (field->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag)
        m_grid->setColumnStretch(column * 2 + 1, 1);
    if (caption.isEmpty()) {
        // The field starts at the caption's grid column and takes 2*span grid columns.
        m_grid->addWidget(field, row, column * 2, rowSpan, span * 2);
        return nullptr;
    }
    field->setAccessibleName(caption);
    auto* label = new QLabel(caption, m_panel);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setFont(field->font());
    // The buddy lets the label's shortcut move the focus to the field.
    label->setBuddy(field);
    // A caption beside a tall field stands at its first line.
    m_grid->addWidget(label, row, column * 2,
                      Qt::AlignRight | (rowSpan > 1 ? Qt::AlignTop : Qt::AlignVCenter));
    m_grid->addWidget(field, row, column * 2 + 1, rowSpan, span * 2 - 1);
    return label;
}

} // namespace records
