#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace platform::richtext {

// Pictures live in the document as image resources holding the picture
// file's own bytes, named after their content, so a body keeps them as they
// came (PNG stays PNG, JPEG stays JPEG).
class Pictures {
public:
    // Registers `bytes` as a picture of `doc`; empty when they are no image.
    static QString add(QTextDocument* doc, const QByteArray& bytes);
    // The file bytes behind a picture name (PNG when it came as an image).
    static QByteArray bytes(const QTextDocument* doc, const QString& name);
    // Inserts a picture at the cursor, shown at `shown` pixels when given.
    static bool insert(QTextCursor& cursor, const QByteArray& bytes, QSize shown = {});
    // Adds to `to` every picture that `shown` shows, with the bytes `owner`
    // holds for it: a copied or pasted fragment carries only the names.
    static void copyUsed(const QTextDocument& shown, const QTextDocument& owner, QTextDocument* to);
    // "png" or "jpeg" by the bytes' signature, else empty.
    static QByteArray kind(const QByteArray& bytes);
};

} // namespace platform::richtext
