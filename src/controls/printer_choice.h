#pragma once

#include <functional>

class QPrinter;
class QString;
class QWidget;

namespace controls {

// How a print job finds its printer. `Ask` always shows the print dialog,
// which offers the system's printers and printing to a PDF file;
// `DefaultFirst` prints on the system's default printer as it is and shows
// the dialog only where the system has none.
enum class PrinterChoice { Ask, DefaultFirst };

// Sets `printer` up for the next job; false when the dialog was cancelled.
// With `lastPage` the dialog offers the pages from 1 to it.
bool choosePrinter(QPrinter& printer, PrinterChoice choice, const QString& caption, QWidget* parent,
                   int lastPage = 0);

// Tests say whether the system has a default printer; nullptr asks the
// system again.
void setDefaultPrinterProbe(std::function<bool()> probe);

} // namespace controls
