#pragma once

#include <QDialog>
#include <QTextTableFormat>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace platform::richtext {

// "表格属性": border, cell padding and spacing, width and alignment of the
// table under the caret.
class TablePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TablePropertiesDialog(const QTextTableFormat& format, QWidget* parent = nullptr);
    // The table's format with the values shown.
    QTextTableFormat format() const;

    QDoubleSpinBox* border() const { return m_border; }
    QDoubleSpinBox* padding() const { return m_padding; }
    QDoubleSpinBox* spacing() const { return m_spacing; }
    QSpinBox* widthPercent() const { return m_width; }
    QComboBox* alignment() const { return m_alignment; }

private:
    QTextTableFormat m_format;
    QDoubleSpinBox* m_border;
    QDoubleSpinBox* m_padding;
    QDoubleSpinBox* m_spacing;
    QSpinBox* m_width;
    QComboBox* m_alignment;
};

} // namespace platform::richtext
