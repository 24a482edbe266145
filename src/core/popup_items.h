#pragma once

#include "core/record_grid.h"

namespace core {

// The items of the one context menu the trees, the editor, the picture and
// the record grids share.
enum class PopupItem {
    ViewFile,
    Download,
    UpdateFile,
    CopyRow,
    CutRow,
    PasteRow,
    DeleteRow,
    AddDiary,
    AddDiaryNote,
    SetWeather,
    AddArticle,
    AddArticleNeighbour,
    AddNode,
    CutNode,
    PasteNode,
    DeleteNode,
    RefreshNode,
    PlanFinished,
    PlanAssigned,
    Application,
    Approve,
    Reject,
    Complete,
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    SelectAll,
    Replace,
    Insert,
    SetTitle,
    UploadDirectory,
    UploadFiles,
    FolderPropertise,
};
inline constexpr int kPopupItemCount = int(PopupItem::FolderPropertise) + 1;

// The control the context menu was opened on.
enum class MenuSurface { TreeCorvel, TreeDiary, TreeArticle, Editor, ImageFile, Grid };

struct MenuOrigin {
    MenuSurface surface = MenuSurface::TreeCorvel;
    RecordGrid grid = RecordGrid::Plan; // for MenuSurface::Grid
};

} // namespace core
