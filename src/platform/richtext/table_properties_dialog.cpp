/*
 * Edits a table format in a form. Three pixel fields (border, cell padding and cell spacing) take
 * whole numbers from 0 to 50. A percentage width field shows a special text at 0, and a combo box
 * offers left, centre and right alignment. format() starts from the format given to the
 * constructor, so properties the form does not show pass through unchanged, and only the five
 * shown are overwritten from the widgets.
 */
#include "platform/richtext/table_properties_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace platform::richtext {

namespace {

// The three pixel fields share this factory. With no decimals, the spin box rounds a fractional
// value such as a 1.5 border to a whole number.
QDoubleSpinBox* pixels(qreal value, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 50);
    box->setDecimals(0);
    box->setSuffix(QStringLiteral(" 像素"));
    box->setValue(value);
    return box;
}

// Indexed by the combo box's item order: left, centre, right.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

} // namespace

TablePropertiesDialog::TablePropertiesDialog(const QTextTableFormat& format, QWidget* parent)
    : QDialog(parent), m_format(format) {
    setWindowTitle(QStringLiteral("表格属性"));
    setFont(QFont(QStringLiteral("微软雅黑"))); // the editing dialogs' font
    auto* form = new QFormLayout(this);
    m_border = pixels(format.border(), this);
    m_padding = pixels(format.cellPadding(), this);
    m_spacing = pixels(format.cellSpacing(), this);
    m_width = new QSpinBox(this);
    m_width->setRange(0, 100);
    m_width->setSuffix(QStringLiteral(" %"));
    m_width->setSpecialValueText(QStringLiteral("自动"));
    // A fixed or variable width leaves the field at 0, its special text. Pressing OK then turns
    // that width into a variable length.
    if (format.width().type() == QTextLength::PercentageLength)
        m_width->setValue(qRound(format.width().rawValue()));
    m_alignment = new QComboBox(this);
    m_alignment->addItems({QStringLiteral("靠左"), QStringLiteral("居中"), QStringLiteral("靠右")});
    // Vertical flags are masked off. Centre is tested before right, and anything else, including
    // justify, shows as left.
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    m_alignment->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : 0);
    form->addRow(QStringLiteral("边框宽度："), m_border);
    form->addRow(QStringLiteral("单元格边距："), m_padding);
    form->addRow(QStringLiteral("单元格间距："), m_spacing);
    form->addRow(QStringLiteral("表格宽度："), m_width);
    form->addRow(QStringLiteral("对齐方式："), m_alignment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QTextTableFormat TablePropertiesDialog::format() const {
    QTextTableFormat f = m_format;
    f.setBorder(m_border->value());
    f.setCellPadding(m_padding->value());
    f.setCellSpacing(m_spacing->value());
    // At 0 the width becomes a default QTextLength, so the table takes its natural width.
    f.setWidth(m_width->value() > 0 ? QTextLength(QTextLength::PercentageLength, m_width->value())
                                    : QTextLength());
    // qBound maps an index of -1 (nothing selected) to left.
    f.setAlignment(kAlignments[qBound(0, m_alignment->currentIndex(), 2)]);
    return f;
}

} // namespace platform::richtext
