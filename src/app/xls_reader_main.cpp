// The .xls reader the program starts for each workbook it imports.
#include "platform/sheets/xls_reader_process.h"

int main(int argc, char** argv) {
    return platform::sheets::runXlsReader(argc, argv);
}
