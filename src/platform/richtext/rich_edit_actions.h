#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QTextCharFormat>

class QActionGroup;
class QMenu;

namespace platform::richtext {

class FindReplaceBar;
class RichViewEdit;
class TableSizePicker;

// The editing commands the format bar places, as actions with their Chinese
// texts, and the caret-following state of the checkable ones.
class RichEditActions : public QObject {
    Q_OBJECT
public:
    enum Id {
        Cut,
        Copy,
        Paste,
        Undo,
        Redo,
        FindReplace,
        Bold,
        Italic,
        Underline,
        FontColor,
        Superscript,
        Subscript,
        AlignLeft,
        AlignCenter,
        AlignRight,
        AlignJustify,
        FirstIndentIncrease,
        FirstIndentDecrease,
        SpaceAfterIncrease,
        SpaceAfterDecrease,
        LineSpacingIncrease,
        LineSpacingDecrease,
        Bullets,
        Numbering,
        WordWrap,
        InsertPicture,
        InsertTable,
        TableProperties,
        MergeCells,
        SplitCells,
        InsertRowAbove,
        InsertRowBelow,
        InsertColumnLeft,
        InsertColumnRight,
        DeleteRows,
        DeleteColumns,
        ActionCount,
    };

    explicit RichEditActions(RichViewEdit* editor, QObject* parent = nullptr);

    QAction* action(Id id) const { return m_actions.at(id); }
    // The table-size drop-down of InsertTable.
    QMenu* tableSizeMenu() const { return m_tableMenu; }
    TableSizePicker* tableSizePicker() const { return m_picker; }
    // The find-and-replace bar, for the window to place under the editor.
    FindReplaceBar* findBar() const { return m_findBar; }

    // The font name alone on the selection; the editor gets the focus.
    void applyFontName(const QString& family);
    // The size alone on the selection; on a list item also the size of the
    // list's marker.
    void applyFontSize(int points);
    // The sizes the size box offers for a font.
    static QList<int> fontSizes(const QString& family);
    // Brings the checkable actions and enabled states in line with the caret
    // and the editor: a read-only editor leaves only copying and word wrap.
    void updateState();

private:
    QAction* add(Id id, const QString& text, bool checkable = false);
    void connectAll();
    void mergeFormat(const QTextCharFormat& f);
    void toggleVerticalAlignment(QTextCharFormat::VerticalAlignment alignment);
    void setAlignment(Qt::Alignment alignment);
    void firstIndent(bool increase);
    // The bullets-and-numbering dialog on the selected paragraphs.
    void chooseList();
    void insertPicture();
    void tableProperties();

    RichViewEdit* m_editor;
    // Indexed by Id; a plain list keeps the lookup the same in every caller.
    QList<QAction*> m_actions = QList<QAction*>(ActionCount, nullptr);
    QActionGroup* m_alignment;
    QMenu* m_tableMenu;
    TableSizePicker* m_picker;
    FindReplaceBar* m_findBar;
};

} // namespace platform::richtext
