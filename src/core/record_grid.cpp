/*
 * Maps each RecordGrid and EditPanel to its control name by its position in the enum. Each table
 * therefore lists its names in enum order and holds exactly the enum's count.
 */
#include "core/record_grid.h"

namespace core {

QString recordGridName(RecordGrid grid) {
    static const std::array<const char*, kRecordGridCount> names = {
        "DBGridPlan",        "DBGridWork",   "DBGridMoney", "DBGridBank",   "DBGridLibrary",
        "DBGridApplication", "DBGridFriend", "DBGridFile",  "DBGridSupport"};
    return QString::fromLatin1(names[size_t(grid)]);
}

QString editPanelName(EditPanel panel) {
    static const std::array<const char*, kEditPanelCount> names = {
        "PanelEditPlan",   "PanelEditWork", "PanelEditMoney", "PanelEditBank",
        "PanelEditFriend", "PanelEditBook", "PanelEditFile",  "PanelEditSupport"};
    return QString::fromLatin1(names[size_t(panel)]);
}

} // namespace core
