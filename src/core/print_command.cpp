/*
 * Carries out the File menu's print command. The menu action calls MenuFilePrintClick, which
 * prints the record grid when the information-management tab is active and the editor's content
 * otherwise. Each path has its own printer, made at its first use and kept for later jobs, so what
 * a print dialog chose stays for the next job. Grid printing hands PrintGrid the grid the view
 * dispatch names and the selected node's text as its title. Content printing first asks for a
 * printer and reports a failure only when an error text comes back.
 */
#include "core/print_command.h"

#include "controls/db_grid_ten.h"
#include "controls/printer_choice.h"
#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/content_views.h"
#include "core/main_controls.h"
#include "core/view_dispatch.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QPrinter>

namespace core {

namespace {

// The grid printer's margins and gaps are in printer pixels of about this
// resolution.
const int kGridPrinterResolution = 600;
const QString kContentJobTitle = QStringLiteral("打印设置");

} // namespace

PrintCommand::PrintCommand(QWidget& window, const MainMenuControls& menu,
                           const NavigatorControls& navigator, const ViewDispatch& viewDispatch,
                           ContentViews& contentViews)
    : m_window(window), m_navigator(navigator), m_viewDispatch(viewDispatch),
      m_contentViews(contentViews) {
    bindAction(menu.MenuFilePrint, &window, this, &PrintCommand::MenuFilePrintClick);
}

PrintCommand::~PrintCommand() = default;

QPrinter& PrintCommand::gridPrinter() {
    if (!m_gridPrinter) {
        m_gridPrinter = std::make_unique<QPrinter>();
        // The printer is set to the resolution the grid printer's margins and gaps assume before
        // any dialog or job uses it, so they keep their size on paper.
        m_gridPrinter->setResolution(kGridPrinterResolution);
        // The dialog first proposes the grid printer's own orientation.
        m_gridPrinter->setPageOrientation(PrintGrid.Orientation ==
                                                  controls::TPrinterOrientation::poPortrait
                                              ? QPageLayout::Portrait
                                              : QPageLayout::Landscape);
    }
    return *m_gridPrinter;
}

QPrinter& PrintCommand::contentPrinter() {
    if (!m_contentPrinter)
        m_contentPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_contentPrinter;
}

void PrintCommand::MenuFilePrintClick() {
    // Any section other than the information-management one prints the editor's content.
    if (m_navigator.TabBar->ActiveSection() != m_navigator.TabBarCorvel) {
        PrintContent();
        return;
    }
    PrintRecordGrid();
}

void PrintCommand::PrintContent() {
    QPrinter& printer = contentPrinter();
    // When the printer choice is cancelled, nothing is printed.
    if (!controls::choosePrinter(printer, controls::PrinterChoice::DefaultFirst, kContentJobTitle,
                                 &m_window))
        return;
    // Nothing printed: the printer could not start the job, as when it is
    // gone, or its file could not be written.
    QString error;
    // Only a zero result that comes with an error text is shown; a zero result with no text passes
    // without a message.
    if (m_contentViews.PrintContent(printer, &error) == 0 && !error.isEmpty())
        platform::ui::Dialogs::message(&m_window, error);
}

void PrintCommand::PrintRecordGrid() {
    const platform::widgets::TreeNode* node = m_navigator.TreeCorvel->selectedNode();
    // The grid is set again on every print, since the view shown may have changed since the last
    // job.
    PrintGrid.DBGrid = m_viewDispatch.printedGrid();
    // With no selected node the title is empty.
    PrintGrid.PrintWithDialog(node ? node->text() : QString(), gridPrinter(), &m_window);
}

} // namespace core
