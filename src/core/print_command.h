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
// in the diary and document sections the editor's document is printed on
// the default printer, or where there is none on what the print dialog chooses.
class PrintCommand {
public:
    PrintCommand(QWidget& window, const MainMenuControls& menu, const NavigatorControls& navigator,
                 const ViewDispatch& viewDispatch, ContentViews& contentViews);
    ~PrintCommand();

    controls::TPrintGrid PrintGrid;
    // The grid printer's printer, made at its first use; it keeps what the
    // print dialog chose from one job to the next.
    QPrinter& gridPrinter();
    // The editor's printer, made at its first use: the default printer, or
    // what the print dialog chose last.
    QPrinter& contentPrinter();

    void MenuFilePrintClick();

private:
    void PrintRecordGrid();
    void PrintContent();

    QWidget& m_window;
    const NavigatorControls& m_navigator;
    const ViewDispatch& m_viewDispatch;
    ContentViews& m_contentViews;
    std::unique_ptr<QPrinter> m_gridPrinter;
    std::unique_ptr<QPrinter> m_contentPrinter;
};

} // namespace core
