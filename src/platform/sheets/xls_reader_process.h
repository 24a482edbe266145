#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"
#include "platform/sheets/sheet_error.h"

#include <QString>

#include <functional>

namespace platform::sheets {

// FreeXL reads past its buffers on some damaged files, faster than checks in
// front of it can be written, so the program never runs it itself: the
// cells of an .xls come from a reader program of their own, one per file,
// under limits on memory, processor time and wall time, with no way to
// write a file and no file of the program's open.

// AddressSanitizer reserves terabytes of address space for itself, so a
// checked build cannot limit the reader's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kXlsReaderAddressSpaceLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kXlsReaderAddressSpaceLimited = false;
#else
constexpr bool kXlsReaderAddressSpaceLimited = true;
#endif
#else
constexpr bool kXlsReaderAddressSpaceLimited = true;
#endif

// The reader installed beside the running program.
QString xlsReaderProgram();

// The program's side: runs `program` on the .xls at `path`, a workbook of
// `kind` (checkXls), and takes the sheet from its pipe as it comes. Events
// are served while it waits, user input aside, so windows paint. Throws
// SheetError for the reader's own refusal, and for a crash, a broken limit,
// a timeout or a garbled answer, naming the workbook's kind.
Sheet readXlsInReaderProcess(const QString& path, XlsKind kind, const ReadLimits& limits,
                             const QString& program = xlsReaderProgram());

// The reader's side, its whole main: arguments are the path and the two
// read limits; the answer goes to its standard output.
int runXlsReader(int argc, char** argv);

// The reader's exit status where memory ran out.
inline constexpr int kReaderOutOfMemory = 3;

// The reader's side of the pipe: the answer for the sheet `read` gives, or
// for its refusal, written whole to `fd`. False where it could not be
// written; std::bad_alloc, where memory runs out, passes on.
bool sendAnswer(int fd, const std::function<Sheet()>& read);

} // namespace platform::sheets
