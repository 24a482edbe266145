#pragma once

#include "controls/print_grid.h"

#include <memory>

class QPrinter;
class QWidget;

namespace core {

class ContentViews;
class ViewDispatch;
struct MainMenuControls;
struct NavigatorControls;

// File, "打印输出...": in the information-management section the grid of the
// record view shown goes to the grid printer, titled with the selected node;
// in the diary and document sections the editor's document is printed.
class PrintCommand {
public:
    PrintCommand(QWidget& window, const MainMenuControls& menu, const NavigatorControls& navigator,
                 const ViewDispatch& viewDispatch, ContentViews& contentViews);
    ~PrintCommand();

    controls::TPrintGrid PrintGrid;
    // The grid printer's printer, made at its first use; it keeps what the
    // print dialog chose from one job to the next.
    QPrinter& gridPrinter();

    void MenuFilePrintClick();

private:
    void PrintRecordGrid();

    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const ViewDispatch& m_viewDispatch;
    ContentViews& m_contentViews;
    std::unique_ptr<QPrinter> m_gridPrinter;
};

} // namespace core
