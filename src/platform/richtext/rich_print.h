#pragma once

class QPrinter;
class QString;
class QTextDocument;

namespace platform::richtext {

// Prints a rich-text document: margins of 20 mm on every side, all pages at
// once as one copy, not collated, under the job title "打印设置".
class RichPrint {
public:
    static constexpr int kMarginMm = 20;

    // The number of pages printed; 0 when nothing was printed, also when
    // the printer could not start the job or its file could not be written:
    // then `error` says why, as the user is told.
    static int print(const QTextDocument& doc, QPrinter& printer, QString* error = nullptr);
};

} // namespace platform::richtext
