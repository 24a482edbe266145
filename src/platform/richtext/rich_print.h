#pragma once

class QPrinter;
class QTextDocument;

namespace platform::richtext {

// Prints a rich-text document: margins of 20 mm on every side, all pages at
// once as one copy, not collated, under the job title "打印设置".
class RichPrint {
public:
    static constexpr int kMarginMm = 20;

    // The number of pages printed; nothing is printed when it is 0.
    static int print(const QTextDocument& doc, QPrinter& printer);
};

} // namespace platform::richtext
