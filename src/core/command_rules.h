#pragma once

#include "core/popup_items.h"

#include <QString>

namespace core {

// The kind the rules see when there is no current node.
constexpr int kNoNode = -1;

// What the command rules look at: the current node, the user and, for the
// context menu, the control it opened on and what is selected there.
struct CommandContext {
    int kind = kNoNode;
    bool finished = false; // the node carries the finished-plan overlay
    QString user;
    QString role;
    MenuOrigin origin;
    int selectedNodes = 0; // of the tree the menu opened on
    int markedRows = 0;    // of the grid the menu opened on
    int rows = 0;          // of the record query
    QString rowStatus;     // Status of the record query's current row
};

// Whether the context-menu item is offered: one rule a row, the item shown
// when any row of it holds. Commands test the same rule before they act, so
// a key or a stale menu reaches nothing the menu would not offer.
bool popupItemVisible(PopupItem item, const CommandContext& context);
// The check marks and enabled states the menu sets after the visibility.
bool planFinishedChecked(const CommandContext& context);
bool planAssignedEnabled(const CommandContext& context);

// The commands of the main menu, the tool bar and the filter bar whose
// state follows the current node.
enum class ViewCommand {
    BatchInputCorvel,
    BatchOutputCorvel,
    BatchInputDiary,
    BatchOutputDiary,
    BatchInputArticle,
    BatchOutputArticle,
    BatchInputDiaryNote,
    Search,
    AddNode,
    GanttPie,
    PersonPies,
    MoneyPies,
};

bool viewCommandOn(ViewCommand command, const CommandContext& context);

} // namespace core
