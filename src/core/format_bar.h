#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QFontComboBox;
class QObject;
class QWidget;

namespace controls {
class TKvxDynaButon;
}
namespace platform::richtext {
class RichEditActions;
class RichViewEdit;
} // namespace platform::richtext

namespace core {

struct DocumentControls;

// The grey bar over the editor: sound buttons bound to the editing actions,
// the font name and size boxes, and the state that follows the caret.
class FormatBar {
public:
    using Button = controls::TKvxDynaButon;

    // `save` runs for the save button.
    FormatBar(const DocumentControls& document, platform::richtext::RichEditActions& actions,
              std::function<void()> save);

    Button* BtnSave;
    Button* BtnCut;
    Button* BtnCopy;
    Button* BtnPaste;
    Button* BtnUndo;
    Button* BtnRedo;
    Button* BtnReplace;
    QFontComboBox* ComboBoxFontName;
    QComboBox* ComboBoxFontSize;
    Button* BtnBold;
    Button* BtnItalic;
    Button* BtnUnderLine;
    Button* BtnFontColor;
    Button* BtnVShiftInc;
    Button* BtnVShiftDec;
    Button* BtnLeft;
    Button* BtnCenter;
    Button* BtnRight;
    Button* BtnJustify;
    Button* BtnFirstIndentInc;
    Button* BtnFirstIndentDec;
    Button* BtnSpaceAfterInc;
    Button* BtnSpaceAfterDec;
    Button* BtnLineSpaceInc;
    Button* BtnLineSpaceDec;
    Button* BtnNumberingBullet;
    Button* BtnNumberingnsArabic;
    Button* BtnWordWrap;
    Button* BtnInserPic;
    Button* BtnInsertTable;
    Button* BtnTableProperties1;
    Button* BtnTableMergeCells1;
    Button* BtnTableSplitCells1;
    Button* BtnTableInserRowAbove;
    Button* BtnTableInsertRowBelow;
    Button* BtnTableInserColLeft;
    Button* BtnTableInserColRight;
    Button* BtnTableDeleteRows;
    Button* BtnTableDeleteCols;

    // Set while the bar itself fills the font boxes, so their handlers
    // apply nothing.
    bool FUpdatingFontCombos = false;

    // A font picked in the name box: the size list follows, the name alone
    // goes onto the selection.
    void ComboBoxFontNameClick(QObject* sender);
    // A size picked: onto the selection, and onto a list item's marker.
    void ComboBoxFontSizeClick();
    // The font boxes follow the caret's text style.
    void RichViewEditCaretMove();
    // The table-size drop-down under the insert-table button.
    void pmFakeDropDownPopup();
    // The editor was made read-only or editable again: with no body to
    // change, nothing on the bar may change or save it.
    void EditorReadOnlyChanged();

    // Shows `family` in the name box, or the installed font that stands in
    // for it; false when neither is listed.
    bool SelectFontName(const QString& family);

private:
    void CreateButtons();
    Button* button(const QString& name, int action, const QString& glyph);
    void FillFontSizes(const QString& family);

    QWidget* m_bar;
    platform::richtext::RichEditActions& m_actions;
    platform::richtext::RichViewEdit& m_editor;
    std::function<void()> m_save;
    int m_nextGroup = 100;
};

} // namespace core
