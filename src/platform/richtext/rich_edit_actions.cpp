/*
 * Builds the editor's toolbar actions, wires each one to an editing command on a RichViewEdit, and
 * keeps their checked and enabled states in step with the caret, the selection and the document.
 * The constructor creates the actions by id, groups the alignments, hangs a table-size picker menu
 * on InsertTable, creates a hidden find bar, then runs connectAll and an initial updateState.
 * Paragraph steps go to ParagraphConversion, lists to ListEditing and ListStyle, tables to
 * TableEditing and pictures to Pictures. updateState runs after every action and on the editor's
 * caret, selection, style and undo signals.
 */
#include "platform/richtext/rich_edit_actions.h"

#include "platform/regular_file.h"
#include "platform/richtext/bullets_numbering_dialog.h"
#include "platform/richtext/find_replace_bar.h"
#include "platform/richtext/list_editing.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/paragraph_conversion.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/table_editing.h"
#include "platform/richtext/table_properties_dialog.h"
#include "platform/richtext/table_size_picker.h"
#include "platform/ui/dialogs.h"

#include <QActionGroup>
#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QWidgetAction>

namespace platform::richtext {

using platform::ui::Dialogs;

RichEditActions::RichEditActions(RichViewEdit* editor, QObject* parent)
    : QObject(parent), m_editor(editor) {
    // The third argument makes an action checkable; checkable actions are the ones whose state
    // updateState sets from the current format.
    add(Cut, QStringLiteral("剪切"));
    add(Copy, QStringLiteral("复制"));
    add(Paste, QStringLiteral("粘贴"));
    add(Undo, QStringLiteral("撤销"));
    add(Redo, QStringLiteral("重做"));
    add(FindReplace, QStringLiteral("查找替换"));
    add(Bold, QStringLiteral("加粗"), true);
    add(Italic, QStringLiteral("倾斜"), true);
    add(Underline, QStringLiteral("下划线"), true);
    add(FontColor, QStringLiteral("字体颜色"));
    add(Superscript, QStringLiteral("上标"), true);
    add(Subscript, QStringLiteral("下标"), true);
    add(AlignLeft, QStringLiteral("靠左对齐"), true);
    add(AlignCenter, QStringLiteral("中间对齐"), true);
    add(AlignRight, QStringLiteral("靠右对齐"), true);
    add(AlignJustify, QStringLiteral("两端对齐"), true);
    add(FirstIndentIncrease, QStringLiteral("首行缩进增大"));
    add(FirstIndentDecrease, QStringLiteral("首行缩进减小"));
    add(SpaceAfterIncrease, QStringLiteral("段后距离增大"));
    add(SpaceAfterDecrease, QStringLiteral("段后距离减小"));
    add(LineSpacingIncrease, QStringLiteral("行间距增大"));
    add(LineSpacingDecrease, QStringLiteral("行间距减小"));
    add(Bullets, QStringLiteral("项目符号"), true);
    add(Numbering, QStringLiteral("编号"), true);
    // Starts checked to match QTextEdit's default of wrapping at the widget width; setChecked
    // emits toggled, not triggered, so the editor itself is not touched here.
    add(WordWrap, QStringLiteral("自动换行"), true)->setChecked(true);
    add(InsertPicture, QStringLiteral("插入图片"));
    add(InsertTable, QStringLiteral("插入表格"));
    add(TableProperties, QStringLiteral("表格属性"));
    add(MergeCells, QStringLiteral("合并单元格"));
    add(SplitCells, QStringLiteral("拆分单元格"));
    add(InsertRowAbove, QStringLiteral("上面插入行"));
    add(InsertRowBelow, QStringLiteral("下面插入行"));
    add(InsertColumnLeft, QStringLiteral("左侧插入列"));
    add(InsertColumnRight, QStringLiteral("右侧插入列"));
    add(DeleteRows, QStringLiteral("删除行"));
    add(DeleteColumns, QStringLiteral("删除列"));

    m_alignment = new QActionGroup(this);
    for (Id id : {AlignLeft, AlignCenter, AlignRight, AlignJustify})
        m_alignment->addAction(action(id));
    // An exclusive group lets updateState check one alignment and have the others unchecked
    // without clearing each one.
    m_alignment->setExclusive(true);

    m_tableMenu = new QMenu(editor);
    m_picker = new TableSizePicker(m_tableMenu);
    auto* holder = new QWidgetAction(m_tableMenu);
    holder->setDefaultWidget(m_picker);
    m_tableMenu->addAction(holder);
    // The picker is reset each time the menu opens, so an earlier pick does not carry over.
    connect(m_tableMenu, &QMenu::aboutToShow, m_picker, &TableSizePicker::reset);
    action(InsertTable)->setMenu(m_tableMenu);

    // The editor's until the window places it; a bar no window places would
    // otherwise outlive them all.
    m_findBar = new FindReplaceBar(editor, editor);
    m_findBar->hide();
    // The actions must all exist before connectAll, and updateState reads the editor, so both come
    // last.
    connectAll();
    updateState();
}

QAction* RichEditActions::add(Id id, const QString& text, bool checkable) {
    // The tooltip repeats the text. Each id is added once, so no earlier action is overwritten.
    auto* a = new QAction(text, this);
    a->setToolTip(text);
    a->setCheckable(checkable);
    m_actions[id] = a;
    return a;
}

void RichEditActions::connectAll() {
    RichViewEdit* e = m_editor;
    // `this` is the context, so the connections end when this object is destroyed; slots taking a
    // bool receive the action's checked state after the click.
    const auto on = [this](Id id, auto&& slot) {
        connect(action(id), &QAction::triggered, this, slot);
    };
    on(Cut, [e] { e->cut(); });
    on(Copy, [e] { e->copy(); });
    on(Paste, [e] { e->paste(); });
    on(Undo, [e] { e->undo(); });
    on(Redo, [e] { e->redo(); });
    on(FindReplace, [this, e] { m_findBar->start(e->textCursor().selectedText()); });
    // `b` is the new checked state: clicking an unchecked Bold passes true and makes the text
    // bold.
    on(Bold, [this](bool b) {
        QTextCharFormat f;
        f.setFontWeight(b ? QFont::Bold : QFont::Normal);
        mergeFormat(f);
    });
    on(Italic, [this](bool b) {
        QTextCharFormat f;
        f.setFontItalic(b);
        mergeFormat(f);
    });
    on(Underline, [this](bool b) {
        QTextCharFormat f;
        f.setFontUnderline(b);
        mergeFormat(f);
    });
    on(FontColor, [this, e] {
        // A cancelled dialog gives no colour and leaves the format as it is.
        const auto colour = Dialogs::colour(e, e->textColor());
        if (!colour)
            return;
        QTextCharFormat f;
        f.setForeground(*colour);
        mergeFormat(f);
    });
    on(Superscript, [this] { toggleVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    on(Subscript, [this] { toggleVerticalAlignment(QTextCharFormat::AlignSubScript); });
    // AlignAbsolute keeps left and right from swapping in right-to-left text; centre and justify
    // need no such flag.
    on(AlignLeft, [this] { setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    on(AlignCenter, [this] { setAlignment(Qt::AlignHCenter); });
    on(AlignRight, [this] { setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    on(AlignJustify, [this] { setAlignment(Qt::AlignJustify); });
    on(FirstIndentIncrease, [this] { firstIndent(true); });
    on(FirstIndentDecrease, [this] { firstIndent(false); });
    const auto convert = [e](int code) {
        // Each closure reads the editor's cursor when it runs, not when it is connected.
        return [e, code] { ParagraphConversion::apply(e->textCursor(), code); };
    };
    on(SpaceAfterIncrease, convert(ParagraphConversion::SpaceAfterIncrease));
    on(SpaceAfterDecrease, convert(ParagraphConversion::SpaceAfterDecrease));
    on(LineSpacingIncrease, convert(ParagraphConversion::LineSpacingIncrease));
    on(LineSpacingDecrease, convert(ParagraphConversion::LineSpacingDecrease));
    on(Bullets, [this] { chooseList(); });
    on(Numbering, [e] {
        QTextCursor c = e->textCursor();
        ListEditing::toggleNumbering(c);
    });
    on(WordWrap,
       [e](bool wrap) { e->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
    on(InsertPicture, [this] { insertPicture(); });
    on(InsertTable, [this] { m_tableMenu->popup(QCursor::pos()); });
    connect(m_picker, &TableSizePicker::picked, this, [this, e](int rows, int columns) {
        m_tableMenu->close();
        QTextCursor c = e->textCursor();
        TableEditing::insert(c, rows, columns);
        e->setTextCursor(c);
    });
    on(TableProperties, [this] { tableProperties(); });
    // Wraps a TableEditing command; the editor's cursor is replaced only when the command returns
    // true.
    const auto table = [e](bool (*command)(QTextCursor&)) {
        return [e, command] {
            QTextCursor c = e->textCursor();
            if (command(c))
                e->setTextCursor(c);
        };
    };
    on(MergeCells, table(&TableEditing::mergeCells));
    on(SplitCells, table(&TableEditing::splitCell));
    on(InsertRowAbove, table(&TableEditing::insertRowAbove));
    on(InsertRowBelow, table(&TableEditing::insertRowBelow));
    on(InsertColumnLeft, table(&TableEditing::insertColumnLeft));
    on(InsertColumnRight, table(&TableEditing::insertColumnRight));
    on(DeleteRows, table(&TableEditing::deleteRows));
    on(DeleteColumns, table(&TableEditing::deleteColumns));
    // These connections are made after the commands', and Qt calls slots in the order they were
    // connected, so the state is read after each command has run.
    for (QAction* a : m_actions)
        connect(a, &QAction::triggered, this, &RichEditActions::updateState);

    connect(e, &RichViewEdit::caretMoved, this, &RichEditActions::updateState);
    connect(e, &RichViewEdit::paragraphStyleChanged, this, &RichEditActions::updateState);
    connect(e, &QTextEdit::selectionChanged, this, &RichEditActions::updateState);
    for (auto available :
         {&QTextEdit::undoAvailable, &QTextEdit::redoAvailable, &QTextEdit::copyAvailable})
        connect(e, available, this, &RichEditActions::updateState);
}

void RichEditActions::mergeFormat(const QTextCharFormat& f) {
    // Merges into the selection, or into the format typed next when nothing is selected; focus
    // goes back to the editor from the button.
    m_editor->mergeCurrentCharFormat(f);
    m_editor->setFocus();
}

void RichEditActions::toggleVerticalAlignment(QTextCharFormat::VerticalAlignment alignment) {
    QTextCharFormat f;
    // Pressing Superscript on superscript text returns it to normal; on subscript text it switches
    // to superscript.
    f.setVerticalAlignment(m_editor->currentCharFormat().verticalAlignment() == alignment
                               ? QTextCharFormat::AlignNormal
                               : alignment);
    mergeFormat(f);
}

void RichEditActions::setAlignment(Qt::Alignment alignment) {
    m_editor->setAlignment(alignment);
    m_editor->setFocus();
}

void RichEditActions::applyFontName(const QString& family) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
}

void RichEditActions::applyFontSize(int points) {
    // Sizes of 0 or less are ignored.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    m_editor->mergeCurrentCharFormat(f);
    // Inside a list the marker is resized too, so it matches the text.
    if (QTextList* list = m_editor->textCursor().block().textList()) {
        QTextListFormat lf = list->format();
        ListStyle::setMarkerSize(lf, points);
        ListStyle::apply(list, lf);
    }
    m_editor->setFocus();
}

QList<int> RichEditActions::fontSizes(const QString& family) {
    QList<int> sizes = QFontDatabase::pointSizes(family);
    // A font with fixed sizes offers those; a scalable font, or one that lists no sizes, offers
    // the standard sizes.
    if (sizes.isEmpty() || QFontDatabase::isSmoothlyScalable(family))
        sizes = QFontDatabase::standardSizes();
    return sizes;
}

void RichEditActions::firstIndent(bool increase) {
    const QTextCursor c = m_editor->textCursor();
    QTextList* list = c.block().textList();
    // Outside a list the paragraphs' first-line indent steps; inside one the list's own indent
    // changes, as one undo step.
    if (!list) {
        ParagraphConversion::apply(c, increase ? ParagraphConversion::FirstIndentIncrease
                                               : ParagraphConversion::FirstIndentDecrease);
        return;
    }
    QTextListFormat f = list->format();
    if (increase)
        ListStyle::increaseIndent(f);
    else
        ListStyle::decreaseIndent(f);
    QTextCursor edit(c);
    edit.beginEditBlock();
    ListStyle::apply(list, f);
    edit.endEditBlock();
}

void RichEditActions::chooseList() {
    const QTextList* list = ListEditing::firstList(m_editor->textCursor());
    // The dialog starts from the first list the selection touches, or from no list at level 0.
    BulletsNumberingDialog dialog(list ? ListStyle::kind(list->format()) : ListKind::None,
                                  list ? ListStyle::level(list->format()) : 0, m_editor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextCursor c = m_editor->textCursor();
    ListEditing::apply(c, dialog.kind(), dialog.level());
    m_editor->setFocus();
}

void RichEditActions::insertPicture() {
    const QString path = Dialogs::openFile(
        m_editor, QStringLiteral("插入图片"),
        QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QFile file;
    QTextCursor c = m_editor->textCursor();
    // A refused file returns the reason as text, which goes into the message; an empty reason
    // means the file was opened.
    const QString refused = openRegularFile(file, path);
    if (!refused.isEmpty()) {
        Dialogs::message(m_editor, unreadableFileText(path, refused));
        return;
    }
    // Bytes that are no picture leave the document unchanged; the cursor is moved past the picture
    // only on success.
    if (!Pictures::insert(c, file.readAll())) {
        Dialogs::message(m_editor, QStringLiteral("无法识别的图片文件：%1").arg(path));
        return;
    }
    m_editor->setTextCursor(c);
}

void RichEditActions::tableProperties() {
    QTextTable* table = TableEditing::tableAt(m_editor->textCursor());
    if (!table)
        return;
    TablePropertiesDialog dialog(table->format(), m_editor);
    // The table's format is replaced only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        table->setFormat(dialog.format());
}

void RichEditActions::updateState() {
    const QTextCursor c = m_editor->textCursor();
    const QTextCharFormat f = m_editor->currentCharFormat();
    // DemiBold and heavier weights count as bold.
    action(Bold)->setChecked(f.fontWeight() >= QFont::DemiBold);
    action(Italic)->setChecked(f.fontItalic());
    action(Underline)->setChecked(f.fontUnderline());
    action(Superscript)->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    action(Subscript)->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);

    const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // The centre bit is tested first. Example: right with AlignAbsolute gives AlignRight, and
    // left, leading or no alignment give AlignLeft.
    const Id aligned = a & Qt::AlignHCenter   ? AlignCenter
                       : a & Qt::AlignRight   ? AlignRight
                       : a & Qt::AlignJustify ? AlignJustify
                                              : AlignLeft;
    action(aligned)->setChecked(true);

    const QTextList* list = c.block().textList();
    // A list with a numbered style checks Numbering; any other list checks Bullets.
    const bool numbered = list && ListStyle::numbered(list->format().style());
    action(Bullets)->setChecked(list && !numbered);
    action(Numbering)->setChecked(numbered);

    // A read-only editor holds no body that could be stored: nothing may
    // change it.
    const bool editable = !m_editor->isReadOnly();
    // Copy and word wrap never change the body, so they stay out of the read-only rule; the rest
    // are enabled here and narrowed below.
    for (int id = 0; id < ActionCount; ++id)
        if (id != Copy && id != WordWrap)
            action(Id(id))->setEnabled(editable);
    // Copy needs a selection whether or not the editor is read-only.
    action(Copy)->setEnabled(c.hasSelection());
    // In a read-only editor everything except Copy and WordWrap stays disabled.
    if (!editable)
        return;
    const QTextDocument* doc = m_editor->document();
    action(Undo)->setEnabled(doc->isUndoAvailable());
    action(Redo)->setEnabled(doc->isRedoAvailable());
    action(Cut)->setEnabled(c.hasSelection());
    // The row, column and properties commands need the caret in a table; merge and split have
    // their own tests.
    const bool inTable = TableEditing::tableAt(c) != nullptr;
    for (Id id : {TableProperties, InsertRowAbove, InsertRowBelow, InsertColumnLeft,
                  InsertColumnRight, DeleteRows, DeleteColumns})
        action(id)->setEnabled(inTable);
    action(MergeCells)->setEnabled(TableEditing::canMerge(c));
    action(SplitCells)->setEnabled(TableEditing::canSplit(c));
}

} // namespace platform::richtext
