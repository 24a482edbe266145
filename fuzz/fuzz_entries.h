#pragma once

#include <QByteArray>
#include <QString>

// What the fuzzers run on every input, and the tests on every input kept in
// fuzz/corpus/. Each returns which promise of the reader an input broke
// (empty when all held); a crash or undefined behaviour breaks them all.
namespace fuzz {

// RTF from a file or the clipboard: opened, pasted into a paragraph, and
// whatever it built saved in our format and in RTF, both of which read back.
QString rtfReader(const QByteArray& data);
// A stored body of any kind, and the same bytes as the document packed in
// our format; one that reads saves and reads back exactly.
QString bodyLoader(const QByteArray& data);
// A settings file; whatever it held reads the same once written again.
QString iniFile(const QByteArray& data);
// A workbook file, .xlsx or .xls: it reads, or is refused with a reason;
// what it reads stays inside the spreadsheet's grid.
QString workbookReader(const QByteArray& data);

} // namespace fuzz
