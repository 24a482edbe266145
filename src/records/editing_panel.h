#pragma once

#include "core/record_grid.h"

#include <QObject>

#include <array>
#include <optional>

class QPushButton;
class QWidget;

namespace core {
class StatusLine;
class Workspace;
struct EditPanelControls;
} // namespace core

namespace records {

class RecordEditor;

// The editing strip under the record grids: after every move of the record
// query it loads the current row into the editor of the node's kind and
// shows the strip only where the user may edit that row; "保存修改" and Enter
// in an editor field save through the same editor after a question.
class EditingPanel : public QObject {
public:
    // One editor per sub-panel; null where that family has no editor.
    using Editors = std::array<RecordEditor*, core::kEditPanelCount>;

    EditingPanel(core::Workspace& workspace, QWidget& window, const core::EditPanelControls& panels,
                 core::StatusLine& statusLine, const Editors& editors);

    QPushButton* BtnCorvelModify;

    void rsCorvelAfterScroll();
    void BtnCorvelModifyClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the strip may be shown for the current node and row; none
    // where the node's kind leaves it as it is.
    std::optional<bool> editRight() const;
    // The editor of the current node's kind; none for kinds without one.
    std::optional<core::EditPanel> editorOfCurrentKind() const;
    RecordEditor* loaderOfCurrentKind() const;
    RecordEditor* saverOfCurrentKind() const;

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::EditPanelControls& m_panels;
    core::StatusLine& m_statusLine;
    Editors m_editors;
    QList<QWidget*> m_savingFields;
};

} // namespace records
