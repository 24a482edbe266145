#pragma once

class QWidget;

namespace controls {
class DBGridTen;
struct CellDrawing;
} // namespace controls
namespace core {
class Workspace;
struct RecordGridControls;
} // namespace core

namespace records {

// What the nine record grids add to their own painting and title clicks:
// plan and bank colours, selection colours, the row numbers of "序号", and
// sorting the record query by a clicked title.
class RecordGridDrawing {
public:
    RecordGridDrawing(core::Workspace& workspace, QWidget& window,
                      const core::RecordGridControls& grids);

    void DBGridDrawColumnCell(controls::DBGridTen& grid, controls::CellDrawing& cell);
    void DBGridTitleClick(controls::DBGridTen& grid, int column);

private:
    core::Workspace& m_workspace;
    const core::RecordGridControls& m_grids;
};

} // namespace records
