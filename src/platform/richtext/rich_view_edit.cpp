#include "platform/richtext/rich_view_edit.h"

#include "platform/richtext/body_loader.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/rv_style.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace platform::richtext {

namespace {

// The selection as a document of its own, pictures included.
void selectionInto(const QTextEdit& edit, QTextDocument& out) {
    QTextCursor(&out).insertFragment(edit.textCursor().selection());
    Pictures::copyUsed(out, *edit.document(), &out);
}

} // namespace

RichViewEdit::RichViewEdit(QWidget* parent) : QTextEdit(parent) {
    document()->setDocumentMargin(kMargin);
    RVStyle::attach(document(), RVStyle::designed());
    setTabChangesFocus(false);
    setAcceptRichText(true);
    setMouseTracking(true);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        emit caretMoved();
        checkParagraphStyle();
    });
    connect(document(), &QTextDocument::contentsChanged, this, &RichViewEdit::checkParagraphStyle);
}

LoadResult RichViewEdit::loadBody(const QByteArray& data) {
    const LoadResult result = BodyLoader::load(data, *document());
    document()->setDocumentMargin(kMargin);
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
    setModified(false);
    return result;
}

QByteArray RichViewEdit::saveBody() const {
    return NativeFormat::save(*document());
}

bool RichViewEdit::isModified() const {
    return document()->isModified();
}

void RichViewEdit::setModified(bool modified) {
    document()->setModified(modified);
}

void RichViewEdit::clearBody() {
    loadBody({});
}

bool RichViewEdit::insertRtfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextCursor cursor = textCursor();
    if (!RtfReader::insert(file.readAll(), cursor).ok())
        return false;
    setTextCursor(cursor);
    return true;
}

void RichViewEdit::setFirstItemText(const QString& text) {
    QTextCursor cursor(document());
    const QTextBlock first = document()->begin();
    auto it = first.begin();
    if (it.atEnd()) {
        cursor.insertText(text);
        return;
    }
    const QTextFragment fragment = it.fragment();
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.insertText(text, fragment.charFormat());
}

void RichViewEdit::checkParagraphStyle() {
    const QMap<int, QVariant> style = textCursor().blockFormat().properties();
    if (style == m_paragraphStyle)
        return;
    m_paragraphStyle = style;
    emit paragraphStyleChanged();
}

void RichViewEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
    QTextEdit::mousePressEvent(event);
}

void RichViewEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QString href = anchorAt(event->position().toPoint());
        if (!href.isEmpty()) {
            emit linkActivated(href);
            return;
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichViewEdit::mouseMoveEvent(QMouseEvent* event) {
    const bool overLink = (event->modifiers() & Qt::ControlModifier) &&
                          !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

QMimeData* RichViewEdit::createMimeDataFromSelection() const {
    // Qt's own mime data lists only its three forms, so build a plain one.
    auto* mime = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    mime->setText(fragment.toPlainText());
    mime->setHtml(fragment.toHtml());
    QTextDocument selection;
    selectionInto(*this, selection);
    mime->setData(kNativeMime, NativeFormat::save(selection));
    mime->setData(kRtfMime, RtfWriter::write(selection));
    // A lone picture also goes as an image.
    const QString text = textCursor().selectedText();
    if (text == QString(QChar::ObjectReplacementCharacter)) {
        QTextCursor c = textCursor();
        c.setPosition(qMax(c.anchor(), c.position()));
        const QTextCharFormat f = c.charFormat();
        if (f.isImageFormat())
            mime->setImageData(
                QImage::fromData(Pictures::bytes(document(), f.toImageFormat().name())));
    }
    return mime;
}

bool RichViewEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kNativeMime) || source->hasFormat(kRtfMime) || source->hasImage() ||
           QTextEdit::canInsertFromMimeData(source);
}

void RichViewEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    if (source->hasFormat(kNativeMime)) {
        QTextDocument pasted;
        if (NativeFormat::load(source->data(kNativeMime), pasted).ok()) {
            Pictures::copyUsed(pasted, pasted, document());
            cursor.insertFragment(QTextDocumentFragment(&pasted));
            setTextCursor(cursor);
            return;
        }
    }
    if (source->hasFormat(kRtfMime) && RtfReader::insert(source->data(kRtfMime), cursor).ok()) {
        setTextCursor(cursor);
        return;
    }
    if (source->hasImage() && !source->hasFormat(QStringLiteral("text/html"))) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(source->imageData()).save(&buffer, "PNG");
        if (Pictures::insert(cursor, png)) {
            setTextCursor(cursor);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

} // namespace platform::richtext
