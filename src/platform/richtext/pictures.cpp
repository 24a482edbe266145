/*
 * Keeps pictures as image resources of a QTextDocument, named by the SHA-1 of their stored bytes.
 * PNG and JPEG bytes are stored as they are; any other image Qt can decode is re-encoded as PNG
 * first, and undecodable bytes are refused. bytes reads a picture back, re-encoding as PNG a
 * resource held as an image rather than bytes. insert goes through add, and copyUsed carries the
 * resources a fragment's picture names refer to over to another document.
 */
#include "platform/richtext/pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace platform::richtext {

QByteArray Pictures::kind(const QByteArray& bytes) {
    // Only the leading signature bytes are checked; the rest of the file is not validated.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    return {};
}

QString Pictures::add(QTextDocument* doc, const QByteArray& bytes) {
    QByteArray data = bytes;
    if (kind(data).isEmpty()) {
        // Other image files (BMP, GIF ...) are kept as PNG.
        QImage image;
        // Bytes Qt cannot decode give an empty name and register nothing.
        if (!image.loadFromData(bytes))
            return {};
        QBuffer buffer(&data);
        // The buffer writes into `data`, which is emptied first so the PNG replaces the original
        // bytes.
        data.clear();
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Because the name comes from the stored bytes, the same picture added twice gets the same
    // name, and the second addResource stores equal bytes again.
    const QString name =
        QStringLiteral("picture:") +
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    doc->addResource(QTextDocument::ImageResource, QUrl(name), data);
    return name;
}

QByteArray Pictures::bytes(const QTextDocument* doc, const QString& name) {
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
    // add stores raw bytes; a resource held as a QImage or QPixmap is re-encoded as PNG, and any
    // other or missing resource gives empty bytes.
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return v.toByteArray();
    QImage image;
    if (v.metaType() == QMetaType::fromType<QImage>())
        image = v.value<QImage>();
    else if (v.metaType() == QMetaType::fromType<QPixmap>())
        image = v.value<QPixmap>().toImage();
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void Pictures::copyUsed(const QTextDocument& shown, const QTextDocument& owner, QTextDocument* to) {
    // Every block of the document is visited, table cells included; a picture shown several times
    // is added once per occurrence with equal bytes, and a name `owner` lacks is added with empty
    // bytes.
    for (QTextBlock b = shown.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            to->addResource(QTextDocument::ImageResource, QUrl(name), bytes(&owner, name));
        }
}

bool Pictures::insert(QTextCursor& cursor, const QByteArray& bytes, QSize shown) {
    const QString name = add(cursor.document(), bytes);
    if (name.isEmpty())
        return false;
    QTextImageFormat f;
    f.setName(name);
    // The default, invalid size leaves the picture at its natural size.
    if (shown.isValid()) {
        f.setWidth(shown.width());
        f.setHeight(shown.height());
    }
    cursor.insertImage(f);
    return true;
}

} // namespace platform::richtext
