/*
 * Builds a modal choice of no list, three bullets or five numberings, plus a list level. All the
 * radio buttons, in both boxes, share one QButtonGroup whose ids are ListKind values, so checking
 * one clears the rest. After exec, kind() and level() read the choice back. The level box is
 * enabled only while a list is chosen, and it shows levels counted from 1.
 */
#include "platform/richtext/bullets_numbering_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform::richtext {

namespace {

// One radio button: the kind it stands for, its visible text and its accessible name.
struct Offered {
    ListKind kind;
    const char* face; // what the choice shows
    const char* name; // what it is called to a screen reader
};

const Offered kBullets[] = {
    {ListKind::Disc, "●  实心圆点", "实心圆点项目符号"},
    {ListKind::Circle, "○  空心圆圈", "空心圆圈项目符号"},
    {ListKind::Square, "■  实心方块", "实心方块项目符号"},
};

const Offered kNumberings[] = {
    {ListKind::Decimal, "1.  2.  3.", "阿拉伯数字编号"},
    {ListKind::LowerAlpha, "a)  b)  c)", "小写字母编号"},
    {ListKind::UpperAlpha, "A.  B.  C.", "大写字母编号"},
    {ListKind::LowerRoman, "i.  ii.  iii.", "小写罗马数字编号"},
    {ListKind::UpperRoman, "I.  II.  III.", "大写罗马数字编号"},
};

} // namespace

BulletsNumberingDialog::BulletsNumberingDialog(ListKind kind, int level, QWidget* parent)
    : QDialog(parent), m_kinds(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("项目符号和编号"));
    setAccessibleName(windowTitle());
    setFont(QFont(QStringLiteral("微软雅黑"))); // the editing dialogs' font
    auto* layout = new QVBoxLayout(this);

    // Ids are the kind's integer value, so kindButton and kind() convert between button and kind
    // with no table.
    const auto choice = [this](const Offered& offered, QWidget* holder) {
        auto* button = new QRadioButton(QString::fromUtf8(offered.face), holder);
        button->setAccessibleName(QString::fromUtf8(offered.name));
        m_kinds->addButton(button, int(offered.kind));
        return button;
    };
    QRadioButton* none = choice({ListKind::None, "无项目符号或编号", "无列表"}, this);
    layout->addWidget(none);

    // Lays the choices out row by row. For example, the five numberings in 3 columns land at (0,0)
    // (0,1) (0,2) (1,0) (1,1).
    const auto group = [&](const QString& title, const auto& offered, int columns) {
        auto* box = new QGroupBox(title, this);
        box->setAccessibleName(title);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const Offered& o : offered) {
            grid->addWidget(choice(o, box), i / columns, i % columns);
            ++i;
        }
        layout->addWidget(box);
    };
    group(QStringLiteral("项目符号"), kBullets, 3);
    group(QStringLiteral("编号"), kNumberings, 3);

    auto* levelRow = new QHBoxLayout;
    auto* levelLabel = new QLabel(QStringLiteral("级别(&L)："), this);
    m_level = new QSpinBox(this);
    m_level->setRange(1, ListStyle::kLevels);
    // An out-of-range level is clamped before being shown from 1. For example, -3 shows as 1, and
    // any level at or above kLevels shows as kLevels.
    m_level->setValue(qBound(0, level, ListStyle::kLevels - 1) + 1);
    m_level->setAccessibleName(QStringLiteral("列表级别"));
    levelLabel->setBuddy(m_level);
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(m_level);
    levelRow->addStretch();
    layout->addLayout(levelRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The standard buttons' text is replaced so they read in Chinese, and screen readers get the
    // same words.
    for (const auto& [which, text] :
         {std::pair{QDialogButtonBox::Ok, "确定"}, std::pair{QDialogButtonBox::Cancel, "取消"}}) {
        QPushButton* b = buttons->button(which);
        b->setText(QString::fromUtf8(text));
        b->setAccessibleName(b->text());
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A level means nothing without a list.
    connect(m_kinds, &QButtonGroup::idToggled, this,
            [this] { m_level->setEnabled(this->kind() != ListKind::None); });
    (kindButton(kind) ? kindButton(kind) : none)->setChecked(true);
    // Set directly as well, so the box's state does not depend on the toggle signal having fired.
    m_level->setEnabled(this->kind() != ListKind::None);
}

ListKind BulletsNumberingDialog::kind() const {
    // With no button checked, checkedId is -1, and this gives ListKind value 0.
    return ListKind(qMax(0, m_kinds->checkedId()));
}

int BulletsNumberingDialog::level() const {
    return m_level->value() - 1;
}

// Null for a kind with no button; the constructor then checks the "no list" choice instead.
QAbstractButton* BulletsNumberingDialog::kindButton(ListKind kind) const {
    return m_kinds->button(int(kind));
}

} // namespace platform::richtext
