#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace core {
class Workspace;
struct EditPanelControls;
struct FilterBarControls;
struct NavigatorControls;
struct RecordGridControls;
struct StatusControls;
} // namespace core

namespace records {

class EditingPanel;

// The filter bar over the record grids: a label, an operator and a value
// make a condition; "和" and "或" gather conditions in the login state's
// filter text, and "过滤" (or Enter in the value edit) searches the whole
// table of the node's records for them, within what the user's role may
// see, and reports the count in the status line.
class FilterBar : public QObject {
public:
    FilterBar(core::Workspace& workspace, QWidget& window, const core::FilterBarControls& bar,
              const core::NavigatorControls& navigator, const core::RecordGridControls& grids,
              const core::EditPanelControls& editPanels, const core::StatusControls& status,
              EditingPanel& editingPanel);

    // Shows the value editor of the chosen label, with the current row's
    // project or person for the labels that ask for one.
    void ComboBoxFieldNameChange(QObject* sender);
    // The condition of the chosen label, operator and value; none when the
    // value does not fit the label.
    std::optional<QString> BuildFilterCondition() const;
    void BtnAndClick();
    void BtnOrClick();
    void BtnSeekClick();
    void EditFieldValueKeyPress(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The condition joined to the filter text by `joiner`.
    void addCondition(const QString& joiner);
    // Opens the search of the current node's kind; the number of rows found.
    int search();
    void searchFailed();
    QString currentRowText(const char* field) const;

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::FilterBarControls& m_bar;
    const core::NavigatorControls& m_navigator;
    const core::RecordGridControls& m_grids;
    const core::EditPanelControls& m_editPanels;
    const core::StatusControls& m_status;
    EditingPanel& m_editingPanel;
};

} // namespace records
