#pragma once

#include "platform/richtext/list_style.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QSpinBox;

namespace platform::richtext {

// "项目符号和编号": no list, a bullet or a numbering, and the level, for the
// selected paragraphs. Escape cancels.
class BulletsNumberingDialog : public QDialog {
    Q_OBJECT
public:
    // Opens showing `kind` on `level` (0 to 8), the selection's first list.
    BulletsNumberingDialog(ListKind kind, int level, QWidget* parent = nullptr);

    ListKind kind() const;
    // 0 to 8; the box shows it from 1.
    int level() const;

    QAbstractButton* kindButton(ListKind kind) const;
    QSpinBox* levelBox() const { return m_level; }

private:
    QButtonGroup* m_kinds;
    QSpinBox* m_level;
};

} // namespace platform::richtext
