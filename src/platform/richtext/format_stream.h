#pragma once

#include <QBrush>
#include <QDataStream>
#include <QTextFormat>

namespace platform::richtext {

// Writes text formats property by property so a stored body reads back into
// exactly the same formats, and drops what only makes sense inside one
// document (object indices).
class FormatStream {
public:
    static void write(QDataStream& out, const QTextFormat& format);
    static QTextFormat read(QDataStream& in);
    // A brush as a format holds it: a colour or pattern, nothing more.
    static QBrush readBrush(QDataStream& in);
    // Equal properties, whatever order they were set in (QTextFormat's own
    // == also compares the order).
    static bool same(const QTextFormat& a, const QTextFormat& b);
    // `format` without the properties that tie it to one document.
    static QTextFormat portable(const QTextFormat& format);
};

} // namespace platform::richtext
