/*
 * Builds the formatting bar above the rich-text editor and keeps it in step with the editor's
 * actions and caret. CreateButtons lays the controls out in groups, and button() binds each one to
 * a RichEditActions action; a button for a checkable action follows that action's checked state.
 * The font name and size boxes apply their choice through the actions. Caret moves refill the
 * boxes from the caret's format, and FUpdatingFontCombos blocks their handlers while that happens.
 * The insert-table button is not bound to an action: it opens the table-size menu instead and only
 * copies the action's enabled state.
 */
#include "core/format_bar.h"

#include "controls/cjk_font.h"
#include "controls/kvx_dyna_buton.h"
#include "core/main_controls.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/flow_layout.h"

#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>

namespace core {

using platform::richtext::RichEditActions;

namespace {

// The side of one square frame, in pixels. Frames sit at x 0, 24 and 48 in the strip.
constexpr int kGlyph = 24;
const QColor kBarColour(212, 212, 212);

// A three-frame strip (flat, sunken, raised) with `draw` painting the
// picture into each frame.
QPixmap strip(const std::function<void(QPainter&, const QRect&)>& draw) {
    QPixmap pixmap = controls::TKvxDynaButon::glyphStrip(QString(), kGlyph);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 3; ++frame) {
        // The sunken frame is drawn one pixel right and down; for example, frame 1 uses the cell
        // (25,1,24,24). The raised frame is drawn with a blue pen.
        const int shift = frame == 1 ? 1 : 0;
        const QRect cell = QRect(frame * kGlyph, 0, kGlyph, kGlyph).translated(shift, shift);
        painter.setPen(frame == 2 ? QColor(0, 0, 200) : QColor(Qt::black));
        draw(painter, cell);
    }
    return pixmap;
}

enum class Look { Plain, Italic, Underlined, Coloured };

QPixmap textPicture(const QString& text, Look look = Look::Plain) {
    return strip([text, look](QPainter& painter, const QRect& cell) {
        QFont font = controls::cjkFont(QStringLiteral("微软雅黑"), 9);
        // Glyphs of two or more characters, such as "x²", get 10 px type so they fit the 24 px
        // cell. Single characters get 14 px.
        font.setPixelSize(text.size() > 1 ? 10 : 14);
        font.setBold(true);
        font.setItalic(look == Look::Italic);
        font.setUnderline(look == Look::Underlined);
        painter.setFont(font);
        if (look != Look::Coloured) {
            painter.drawText(cell, Qt::AlignCenter, text);
            return;
        }
        // The coloured look raises the letter 3 px and draws a 3 px red bar under it. In an
        // unshifted cell the bar spans x 6 to 17 and rows 17 to 19.
        painter.drawText(cell.adjusted(0, -3, 0, -3), Qt::AlignCenter, text);
        painter.fillRect(QRect(cell.left() + 6, cell.bottom() - 6, cell.width() - 12, 3), Qt::red);
    });
}

// Four text lines set as the alignment sets a paragraph.
QPixmap alignmentPicture(Qt::Alignment alignment) {
    return strip([alignment](QPainter& painter, const QRect& cell) {
        // The text area is 14 px wide in a 24 px cell. A short line is 14*3/5 = 8 px: it starts at
        // the left edge, 3 px in when centred, or 6 px in when right-aligned. Justify keeps all
        // four lines full width. The lines sit 6, 10, 14 and 18 px below the cell top.
        const int left = cell.left() + 5, width = cell.width() - 10;
        for (int line = 0; line < 4; ++line) {
            const bool shortLine = line % 2 == 1 && alignment != Qt::AlignJustify;
            const int w = shortLine ? width * 3 / 5 : width;
            int x = left;
            if (alignment == Qt::AlignHCenter)
                x = left + (width - w) / 2;
            else if (alignment == Qt::AlignRight)
                x = left + width - w;
            const int y = cell.top() + 6 + line * 4;
            painter.drawLine(x, y, x + w, y);
        }
    });
}

} // namespace

FormatBar::FormatBar(const DocumentControls& document, RichEditActions& actions,
                     std::function<void()> save)
    : m_bar(document.PanelFormatBar), m_actions(actions), m_editor(*document.RichViewEdit),
      m_save(std::move(save)) {
    // A separate pointer is used so the lambdas below capture nothing but this.
    QWidget* bar = m_bar;
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, kBarColour);
    bar->setPalette(p);
    // The buttons must exist before the connections below use them.
    CreateButtons();

    // BtnSave has no action bound to it, so its click reaches the save callback only through this
    // connection.
    QObject::connect(BtnSave, &Button::clicked, bar, [this] { m_save(); });
    QObject::connect(ComboBoxFontName, &QComboBox::activated, bar,
                     [this] { ComboBoxFontNameClick(ComboBoxFontName); });
    QObject::connect(ComboBoxFontSize, &QComboBox::activated, bar,
                     [this] { ComboBoxFontSizeClick(); });
    QObject::connect(&m_editor, &platform::richtext::RichViewEdit::caretMoved, bar,
                     [this] { RichViewEditCaretMove(); });
    // BtnInsertTable is also created without an action, so a click, like a context-menu request,
    // only opens the table-size menu.
    QObject::connect(BtnInsertTable, &Button::clicked, bar, [this] { pmFakeDropDownPopup(); });
    // The button opens the drop-down itself, but is offered with the action.
    QAction* insertTable = m_actions.action(RichEditActions::InsertTable);
    // The enabled state is copied only when the action emits changed.
    QObject::connect(insertTable, &QAction::changed, BtnInsertTable,
                     [this, insertTable] { BtnInsertTable->setEnabled(insertTable->isEnabled()); });
    BtnInsertTable->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(BtnInsertTable, &QWidget::customContextMenuRequested, bar,
                     [this] { pmFakeDropDownPopup(); });
    // Fills the font boxes for the caret's position at start-up, before any caret move happens.
    RichViewEditCaretMove();
}

void FormatBar::CreateButtons() {
    QWidget* bar = m_bar;
    // The groups of controls wrap onto further lines where the bar is
    // narrow, and a narrow work area never squeezes the navigator.
    auto* flow = new platform::widgets::FlowLayout(bar, 8, 2);
    flow->setSizeConstraint(QLayout::SetNoConstraint);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    flow->setContentsMargins(4, 3, 4, 3);
    // add may be called only after startGroup has set row.
    QHBoxLayout* row = nullptr;
    const auto add = [&](QWidget* w) { row->addWidget(w); };
    // Each group is a single widget in the flow layout, so its buttons wrap to a new line together
    // and are never split apart.
    const auto startGroup = [&] {
        auto* group = new QWidget(bar);
        row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        flow->addWidget(group);
    };

    startGroup();
    // Action -1 gives a button with only a picture and no action.
    add(BtnSave = button(QStringLiteral("BtnSave"), -1, QStringLiteral("存")));
    BtnSave->setToolTip(QStringLiteral("保存"));
    startGroup();
    add(BtnCut = button(QStringLiteral("BtnCut"), RichEditActions::Cut, QStringLiteral("剪")));
    add(BtnCopy = button(QStringLiteral("BtnCopy"), RichEditActions::Copy, QStringLiteral("复")));
    add(BtnPaste =
            button(QStringLiteral("BtnPaste"), RichEditActions::Paste, QStringLiteral("粘")));
    add(BtnUndo = button(QStringLiteral("BtnUndo"), RichEditActions::Undo, QStringLiteral("↶")));
    add(BtnRedo = button(QStringLiteral("BtnRedo"), RichEditActions::Redo, QStringLiteral("↷")));
    add(BtnReplace = button(QStringLiteral("BtnReplace"), RichEditActions::FindReplace,
                            QStringLiteral("查")));
    startGroup();

    ComboBoxFontName = new QFontComboBox(bar);
    ComboBoxFontName->setObjectName(QStringLiteral("ComboBoxFontName"));
    ComboBoxFontName->setEditable(false);
    ComboBoxFontName->setToolTip(QStringLiteral("字体"));
    ComboBoxFontName->setFixedWidth(150);
    ComboBoxFontSize = new QComboBox(bar);
    ComboBoxFontSize->setObjectName(QStringLiteral("ComboBoxFontSize"));
    ComboBoxFontSize->setEditable(true);
    ComboBoxFontSize->setValidator(new QIntValidator(1, 999, ComboBoxFontSize));
    ComboBoxFontSize->setToolTip(QStringLiteral("字号"));
    ComboBoxFontSize->setFixedWidth(56);
    add(ComboBoxFontName);
    add(ComboBoxFontSize);
    startGroup();

    add(BtnBold = button(QStringLiteral("BtnBold"), RichEditActions::Bold, QStringLiteral("B")));
    add(BtnItalic =
            button(QStringLiteral("BtnItalic"), RichEditActions::Italic, QStringLiteral("I")));
    add(BtnUnderLine = button(QStringLiteral("BtnUnderLine"), RichEditActions::Underline,
                              QStringLiteral("U")));
    add(BtnFontColor = button(QStringLiteral("BtnFontColor"), RichEditActions::FontColor,
                              QStringLiteral("A")));
    // These three replace the plain letter picture that button() drew.
    BtnItalic->SetBitmap(textPicture(QStringLiteral("I"), Look::Italic));
    BtnUnderLine->SetBitmap(textPicture(QStringLiteral("U"), Look::Underlined));
    BtnFontColor->SetBitmap(textPicture(QStringLiteral("A"), Look::Coloured));
    add(BtnVShiftInc = button(QStringLiteral("BtnVShiftInc"), RichEditActions::Superscript,
                              QStringLiteral("x²")));
    add(BtnVShiftDec = button(QStringLiteral("BtnVShiftDec"), RichEditActions::Subscript,
                              QStringLiteral("x₂")));
    startGroup();

    // A checkable action first gets its own group number from button(), which is then overridden
    // with 1. Group 1 is below the 100 that m_nextGroup starts from, so the four alignment buttons
    // form a group that no other button joins.
    const auto aligned = [&](const QString& name, int action, Qt::Alignment alignment) {
        Button* b = button(name, action, QString());
        b->SetBitmap(alignmentPicture(alignment));
        b->SetGroupIndex(1);
        b->SetAllowAllUp(false);
        add(b);
        return b;
    };
    BtnLeft = aligned(QStringLiteral("BtnLeft"), RichEditActions::AlignLeft, Qt::AlignLeft);
    BtnCenter =
        aligned(QStringLiteral("BtnCenter"), RichEditActions::AlignCenter, Qt::AlignHCenter);
    BtnRight = aligned(QStringLiteral("BtnRight"), RichEditActions::AlignRight, Qt::AlignRight);
    BtnJustify =
        aligned(QStringLiteral("BtnJustify"), RichEditActions::AlignJustify, Qt::AlignJustify);
    startGroup();
    add(BtnFirstIndentInc = button(QStringLiteral("BtnFirstIndentInc"),
                                   RichEditActions::FirstIndentIncrease, QStringLiteral("缩+")));
    add(BtnFirstIndentDec = button(QStringLiteral("BtnFirstIndentDec"),
                                   RichEditActions::FirstIndentDecrease, QStringLiteral("缩-")));
    add(BtnSpaceAfterInc = button(QStringLiteral("BtnSpaceAfterInc"),
                                  RichEditActions::SpaceAfterIncrease, QStringLiteral("段+")));
    add(BtnSpaceAfterDec = button(QStringLiteral("BtnSpaceAfterDec"),
                                  RichEditActions::SpaceAfterDecrease, QStringLiteral("段-")));
    add(BtnLineSpaceInc = button(QStringLiteral("BtnLineSpaceInc"),
                                 RichEditActions::LineSpacingIncrease, QStringLiteral("行+")));
    add(BtnLineSpaceDec = button(QStringLiteral("BtnLineSpaceDec"),
                                 RichEditActions::LineSpacingDecrease, QStringLiteral("行-")));
    startGroup();
    add(BtnNumberingBullet = button(QStringLiteral("BtnNumberingBullet"), RichEditActions::Bullets,
                                    QStringLiteral("•")));
    add(BtnNumberingnsArabic = button(QStringLiteral("BtnNumberingnsArabic"),
                                      RichEditActions::Numbering, QStringLiteral("1.")));
    BtnNumberingnsArabic->setToolTip(QString());
    add(BtnWordWrap =
            button(QStringLiteral("BtnWordWrap"), RichEditActions::WordWrap, QStringLiteral("↵")));
    add(BtnInserPic = button(QStringLiteral("BtnInserPic"), RichEditActions::InsertPicture,
                             QStringLiteral("图")));
    startGroup();
    add(BtnInsertTable = button(QStringLiteral("BtnInsertTable"), -1, QStringLiteral("表")));
    BtnInsertTable->setToolTip(QStringLiteral("插入表格"));
    add(BtnTableProperties1 = button(QStringLiteral("BtnTableProperties1"),
                                     RichEditActions::TableProperties, QStringLiteral("属")));
    add(BtnTableMergeCells1 = button(QStringLiteral("BtnTableMergeCells1"),
                                     RichEditActions::MergeCells, QStringLiteral("合")));
    add(BtnTableSplitCells1 = button(QStringLiteral("BtnTableSplitCells1"),
                                     RichEditActions::SplitCells, QStringLiteral("拆")));
    add(BtnTableInserRowAbove = button(QStringLiteral("BtnTableInserRowAbove"),
                                       RichEditActions::InsertRowAbove, QStringLiteral("行↑")));
    add(BtnTableInsertRowBelow = button(QStringLiteral("BtnTableInsertRowBelow"),
                                        RichEditActions::InsertRowBelow, QStringLiteral("行↓")));
    add(BtnTableInserColLeft = button(QStringLiteral("BtnTableInserColLeft"),
                                      RichEditActions::InsertColumnLeft, QStringLiteral("列←")));
    add(BtnTableInserColRight = button(QStringLiteral("BtnTableInserColRight"),
                                       RichEditActions::InsertColumnRight, QStringLiteral("列→")));
    add(BtnTableDeleteRows = button(QStringLiteral("BtnTableDeleteRows"),
                                    RichEditActions::DeleteRows, QStringLiteral("删行")));
    add(BtnTableDeleteCols = button(QStringLiteral("BtnTableDeleteCols"),
                                    RichEditActions::DeleteColumns, QStringLiteral("删列")));
}

// A button for action `action` (or none when negative). A checkable action
// makes the button a toggle of a group of its own, down while checked.
FormatBar::Button* FormatBar::button(const QString& name, int action, const QString& glyph) {
    // The picture is set before the action so a button with action -1 still shows its glyph.
    auto* b = new Button(m_bar);
    b->setObjectName(name);
    b->SetBitmap(textPicture(glyph));
    if (action < 0)
        return b;
    QAction* a = m_actions.action(RichEditActions::Id(action));
    b->SetAction(a);
    if (!a->isCheckable())
        return b;
    // Each checkable action gets its own group number (100, 101 and so on), so each toggles alone.
    b->SetGroupIndex(m_nextGroup++);
    // The button starts in the action's current checked state rather than waiting for a toggle.
    b->SetDown(a->isChecked());
    const auto follow = [b, a] { b->SetDown(a->isChecked()); };
    QObject::connect(a, &QAction::toggled, b, follow);
    // Pressing a button of the alignment group that is already down leaves
    // the action checked without a toggle.
    QObject::connect(a, &QAction::triggered, b, follow);
    return b;
}

void FormatBar::FillFontSizes(const QString& family) {
    // The size box is editable, so restoring the previous text keeps the shown size even when the
    // new family's list does not contain it.
    const QString current = ComboBoxFontSize->currentText();
    ComboBoxFontSize->clear();
    for (int size : RichEditActions::fontSizes(family))
        ComboBoxFontSize->addItem(QString::number(size));
    ComboBoxFontSize->setCurrentText(current);
}

bool FormatBar::SelectFontName(const QString& family) {
    // An exact name match comes first. Failing that, the family QFontInfo reports for the font
    // that cjkFont builds is matched.
    int index = ComboBoxFontName->findText(family);
    if (index < 0)
        index = ComboBoxFontName->findText(QFontInfo(controls::cjkFont(family, 10)).family());
    if (index < 0)
        return false;
    ComboBoxFontName->setCurrentIndex(index);
    return true;
}

void FormatBar::ComboBoxFontNameClick(QObject*) {
    if (FUpdatingFontCombos)
        return;
    const QString family = ComboBoxFontName->currentText();
    {
        // The rollback clears the flag at the end of the block, so the flag is off again before
        // the name is applied.
        const QScopedValueRollback<bool> updating(FUpdatingFontCombos, true);
        FillFontSizes(family);
    }
    m_actions.applyFontName(family);
}

void FormatBar::ComboBoxFontSizeClick() {
    if (FUpdatingFontCombos)
        return;
    // The text is read as a whole number; typed entries are limited to 1 through 999 by the
    // validator.
    m_actions.applyFontSize(ComboBoxFontSize->currentText().toInt());
}

void FormatBar::RichViewEditCaretMove() {
    const QTextCharFormat format = m_editor.currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    // Without a family of its own the text shows in the editor's font.
    const QFont shownFont = m_editor.currentFont();
    const QString family = families.isEmpty() ? QFontInfo(shownFont).family() : families.first();
    // A format without its own size reports 0 points, so the editor's font size is used instead.
    // For example, 10.5 pt becomes 11.
    int size = qRound(format.fontPointSize());
    if (size <= 0)
        size = qRound(shownFont.pointSizeF());

    // The flag stays set until the function returns, so changing the boxes here applies nothing to
    // the selection.
    const QScopedValueRollback<bool> updating(FUpdatingFontCombos, true);
    const QString shown = ComboBoxFontName->currentText();
    // The size list is rebuilt only when the shown family actually changes, so moving the caret
    // within one family keeps the list.
    if (SelectFontName(family) && ComboBoxFontName->currentText() != shown)
        FillFontSizes(ComboBoxFontName->currentText());
    if (ComboBoxFontSize->currentText() != QString::number(size))
        ComboBoxFontSize->setCurrentText(QString::number(size));
}

void FormatBar::EditorReadOnlyChanged() {
    const bool editable = !m_editor.isReadOnly();
    // These three controls have no action of their own, so they are switched here; the
    // action-bound buttons follow updateState.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSave, ComboBoxFontName, ComboBoxFontSize})
        w->setEnabled(editable);
    m_actions.updateState();
}

void FormatBar::pmFakeDropDownPopup() {
    // The menu opens at the button's bottom-left corner, mapped to screen coordinates.
    m_actions.tableSizeMenu()->popup(
        BtnInsertTable->mapToGlobal(QPoint(0, BtnInsertTable->height())));
}

} // namespace core
