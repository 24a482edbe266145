#pragma once

#include "core/cascades.h"

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace core {
class CommandStates;
class StatusLine;
class Workspace;
struct ContextMenuControls;
struct RecordGridControls;
} // namespace core

namespace platform::widgets {
class TreeNode;
}

namespace records {

// The delete command of the record grids: the chosen rows of the shown view
// go, each with what hangs on it, after one question and where the user may
// delete them. The rows go in one transaction; once it is committed their
// nodes leave the tree and the view is read again.
class RowDeletion {
public:
    using TreeNode = platform::widgets::TreeNode;

    RowDeletion(core::Workspace& workspace, QWidget& window, const core::RecordGridControls& grids,
                const core::ContextMenuControls& popup, core::CommandStates& commandStates,
                core::StatusLine& statusLine);

    void PopupMenuDeleteRowClick(QObject* sender);

private:
    // What the rows of a view are.
    enum class RowKind { Plan, Work, Member, Money, Bank, Material, Issued, File, Review, Support };
    struct Case;
    static const Case* CaseOf(int kind);

    // What became of one row: deleted, left as it is, or refused in a way
    // that ends the command when it was the only row.
    enum class Outcome { Deleted, Kept, Refused };

    // A refusal of the current row before the question, shown to the user.
    bool RefusedBeforeAsking(RowKind kind);
    // The ids of the rows the command acts on.
    QStringList ChosenIds(const Case& c);
    // Writes the row's deletion, in the caller's transaction.
    Outcome DeleteRow(RowKind kind, const QString& id, TreeNode* node);
    Outcome DeleteMaterial(const QString& id);

    core::Workspace& m_workspace;
    QWidget& m_window;
    const core::RecordGridControls& m_grids;
    core::CommandStates& m_commandStates;
    core::StatusLine& m_statusLine;
    core::Cascades m_cascades;
};

} // namespace records
