#include "records/editor_layout.h"

#include "controls/define_edit.h"

#include <QGridLayout>
#include <QLabel>

namespace records {

EditorLayout::EditorLayout(QWidget* panel) : m_panel(panel), m_grid(new QGridLayout(panel)) {
    m_grid->setContentsMargins(6, 6, 6, 6);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(6);
}

void EditorLayout::place(controls::TDefineEdit* field, const QString& name, const QString& caption,
                         int row, int column, int span) {
    field->setParent(m_panel);
    field->setObjectName(name);
    field->setTicketCaption(caption);
    field->setAccessibleName(caption);
    field->Ticket()->setObjectName(name + QStringLiteral("Ticket"));
    // The ticket sits in the free cell left of its field.
    const int captionWidth = field->Ticket()->sizeHint().width() + field->TicketSpace();
    m_grid->addItem(new QSpacerItem(captionWidth, 1, QSizePolicy::Fixed, QSizePolicy::Minimum),
                    row, column * 2);
    m_grid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
    m_grid->setColumnStretch(column * 2 + 1, 1);
}

} // namespace records
