#include "controls/printer_choice.h"

#include "platform/ui/dialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace controls {

bool choosePrinter(QPrinter& printer, PrinterChoice choice, const QString& caption, QWidget* parent,
                   int lastPage) {
    if (choice == PrinterChoice::DefaultFirst && !QPrinterInfo::defaultPrinter().isNull())
        return true;
    return platform::ui::Dialogs::print(parent, &printer, caption, lastPage);
}

} // namespace controls
