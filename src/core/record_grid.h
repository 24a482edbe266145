#pragma once

#include <QString>

#include <array>

namespace core {

// The nine record grids, in the order their column widths are saved and
// restored.
enum class RecordGrid { Plan, Work, Money, Bank, Library, Application, Friend, File, Support };
inline constexpr int kRecordGridCount = 9;

inline constexpr std::array<RecordGrid, kRecordGridCount> kRecordGrids = {
    RecordGrid::Plan,   RecordGrid::Work,    RecordGrid::Money,
    RecordGrid::Bank,   RecordGrid::Library, RecordGrid::Application,
    RecordGrid::Friend, RecordGrid::File,    RecordGrid::Support};

// The grid's control name, which also keys its column widths in the registry.
QString recordGridName(RecordGrid grid);

// The editing sub-panels of the record grids.
enum class EditPanel { Plan, Work, Money, Bank, Friend, Book, File, Support };
inline constexpr int kEditPanelCount = 8;

QString editPanelName(EditPanel panel);

} // namespace core
