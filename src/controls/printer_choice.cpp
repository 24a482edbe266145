/*
 * Decides how a print job gets its printer: DefaultFirst skips the dialog when a default printer
 * exists, and otherwise the print dialog runs. A probe set through setDefaultPrinterProbe replaces
 * the system query until an empty function clears it.
 */
#include "controls/printer_choice.h"

#include "platform/ui/dialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace controls {

namespace {

std::function<bool()>& defaultPrinterProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool hasDefaultPrinter() {
    const std::function<bool()>& probe = defaultPrinterProbe();
    return probe ? probe() : !QPrinterInfo::defaultPrinter().isNull();
}

} // namespace

bool choosePrinter(QPrinter& printer, PrinterChoice choice, const QString& caption, QWidget* parent,
                   int lastPage) {
    if (choice == PrinterChoice::DefaultFirst && hasDefaultPrinter())
        return true;
    return platform::ui::Dialogs::print(parent, &printer, caption, lastPage);
}

void setDefaultPrinterProbe(std::function<bool()> probe) {
    defaultPrinterProbe() = std::move(probe);
}

} // namespace controls
