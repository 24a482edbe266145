#pragma once

#include "controls/printer_choice.h"

// Whether the system has a default printer, as the print commands see it
// while this lives, whatever printers the machine running the test has.
struct DefaultPrinter {
    explicit DefaultPrinter(bool exists) {
        controls::setDefaultPrinterProbe([exists] { return exists; });
    }
    ~DefaultPrinter() { controls::setDefaultPrinterProbe(nullptr); }
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;
};
