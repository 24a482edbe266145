#include "platform/richtext/rich_view_edit.h"

#include "platform/regular_file.h"
#include "platform/richtext/body_loader.h"
#include "platform/richtext/layout_pause.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/paragraph_tally.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/rv_style.h"
#include "platform/richtext/text_file.h"
#include "platform/safe_file.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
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

LoadResult unreadable(BodyError error, const QString& path, const QString& why) {
    return LoadResult::failed(error, unreadableFileText(path, why));
}

LoadResult tooLarge(const QString& path, const QString& limit) {
    return LoadResult::failed(
        BodyError::TooLarge,
        QStringLiteral("文件“%1”太大，没有导入：%2").arg(QDir::toNativeSeparators(path), limit));
}

LoadResult tooManyBytes(const QString& path, bool rtf, qint64 size) {
    const qint64 limit = rtf ? RichViewEdit::kMaxRtfFileBytes : RichViewEdit::kMaxTextFileBytes;
    return tooLarge(path, QStringLiteral("%1文件最大 %2 MB（%3 字节），这个文件有 %4 字节。")
                              .arg(rtf ? QStringLiteral("RTF ") : QStringLiteral("文本"))
                              .arg(limit / (1024 * 1024))
                              .arg(limit)
                              .arg(size));
}

// Nothing of a file goes in that the editor would lay out for long: too
// many paragraphs, a line too long or a paragraph too long.
LoadResult overBounds(const QString& path, bool rtf, const ParagraphTally& paragraphs) {
    if (paragraphs.paragraphs() > RichViewEdit::kMaxParagraphs)
        return tooLarge(path, (rtf ? QStringLiteral("RTF 文件最多 %1 个段落，这个文件有 %2 个。")
                                   : QStringLiteral("文本文件最多 %1 行，这个文件有 %2 行。"))
                                  .arg(RichViewEdit::kMaxParagraphs)
                                  .arg(paragraphs.paragraphs()));
    if (paragraphs.longestLine() > RichViewEdit::kMaxLineLength)
        return tooLarge(path, QStringLiteral("一行最多 %1 个字符，这个文件有一行 %2 个字符。")
                                  .arg(RichViewEdit::kMaxLineLength)
                                  .arg(paragraphs.longestLine()));
    if (paragraphs.longestParagraph() > RichViewEdit::kMaxParagraphLength)
        return tooLarge(path, QStringLiteral("一个段落最多 %1 个字符，这个文件有一段 %2 个字符。")
                                  .arg(RichViewEdit::kMaxParagraphLength)
                                  .arg(paragraphs.longestParagraph()));
    return {};
}

// The file's bytes, or why they cannot be had. Only a regular file is read,
// and the size the file system gives is checked before anything is, against
// the limit of RTF or text as the first bytes tell.
LoadResult readFile(const QString& path, QByteArray& bytes) {
    QFile file;
    const QString refused = openRegularFile(file, path);
    if (!refused.isEmpty())
        return unreadable(BodyError::Unreadable, path, refused);
    const bool rtf = RtfReader::looksLikeRtf(file.peek(6));
    const qint64 limit = rtf ? RichViewEdit::kMaxRtfFileBytes : RichViewEdit::kMaxTextFileBytes;
    if (file.size() > limit)
        return tooManyBytes(path, rtf, file.size());
    bytes = file.read(file.size());
    if (file.error() != QFileDevice::NoError)
        return unreadable(BodyError::Unreadable, path, file.errorString());
    return {};
}

// Both halves of a split paragraph keep its page breaks; the break before
// belongs to the first half and the break after to the second. `cursor` is
// in the second half.
void settlePageBreaks(QTextCursor& cursor) {
    const auto without = [](const QTextBlock& block, QTextFormat::PageBreakFlag flag) {
        QTextBlockFormat f = block.blockFormat();
        const bool had = f.pageBreakPolicy() & flag;
        f.setPageBreakPolicy(f.pageBreakPolicy() & ~flag);
        if (had)
            QTextCursor(block).setBlockFormat(f);
    };
    const QTextBlock second = cursor.block();
    without(second, QTextFormat::PageBreak_AlwaysBefore);
    without(second.previous(), QTextFormat::PageBreak_AlwaysAfter);
}

// With the caret at the start of a paragraph that has text, splits off an
// empty paragraph in front for the caret, so RTF inserted there comes as
// paragraphs with their own formats and the paragraph keeps every format it
// had.
// The result stays at the start of that paragraph; a null cursor when
// nothing was split.
QTextCursor openParagraphBefore(QTextCursor& cursor) {
    const QTextBlock block = cursor.block();
    if (!cursor.atBlockStart() || block.length() <= 1)
        return {};
    QTextCharFormat mark = block.charFormat();
    // A table cell's start mark stays with the cell's first paragraph.
    if (mark.objectType() != QTextFormat::NoObject)
        mark = QTextCharFormat();
    cursor.insertBlock(block.blockFormat(), mark);
    QTextCursor kept = cursor;
    cursor.movePosition(QTextCursor::PreviousBlock);
    return kept;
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
    const LayoutPause pause(*document());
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
    QByteArray data;
    if (!readFile(path, data).ok())
        return false;
    QTextCursor cursor = textCursor();
    if (!RtfReader::insert(data, cursor).ok())
        return false;
    setTextCursor(cursor);
    return true;
}

LoadResult RichViewEdit::insertFile(const QString& path) {
    QByteArray data;
    const LoadResult read = readFile(path, data);
    if (!read.ok())
        return read;
    const bool rtf = RtfReader::looksLikeRtf(data);
    RtfContent content;
    std::optional<QString> text;
    ParagraphTally paragraphs;
    if (rtf) {
        // Counted before anything is built, so a file over the bounds costs
        // little memory and time.
        LoadResult parsed = RtfReader::count(data, paragraphs);
        if (parsed.ok() && overBounds(path, rtf, paragraphs).ok())
            parsed = RtfReader::read(data, content);
        if (!parsed.ok())
            return unreadable(parsed.error, path, parsed.message);
    } else if ((text = TextFile::decode(data))) {
        paragraphs.addText(*text);
    } else {
        return unreadable(BodyError::NotText, path, QStringLiteral("既不是 RTF 也不是文本文件。"));
    }
    if (const LoadResult over = overBounds(path, rtf, paragraphs); !over.ok())
        return over;
    QTextCursor cursor = textCursor();
    {
        const EditBlock block(cursor);
        cursor.removeSelectedText();
        if (rtf) {
            const QTextCursor after = openParagraphBefore(cursor);
            content.build(cursor, cursor.block().text().isEmpty());
            if (!after.isNull())
                cursor = after;
        } else {
            cursor.insertText(*text);
        }
    }
    setTextCursor(cursor);
    return {rtf ? BodyKind::Rtf : BodyKind::Text, BodyError::None, {}};
}

void RichViewEdit::insertPageBreak() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // At the start of a paragraph the paragraph itself starts the page; the
    // document's first paragraph has no page before it, so it is split too.
    if (!cursor.atBlockStart() || cursor.block() == document()->begin()) {
        cursor.insertBlock();
        settlePageBreaks(cursor);
    }
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(f);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool RichViewEdit::saveRtfFile(const QString& path, QString* error) const {
    const QString failure = SafeFile::writeAll(path, RtfWriter::write(*document()));
    if (error)
        *error = failure;
    return failure.isEmpty();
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

void RichViewEdit::keyPressEvent(QKeyEvent* event) {
    const int blocks = document()->blockCount();
    QTextEdit::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && document()->blockCount() == blocks + 1) {
        QTextCursor cursor = textCursor();
        cursor.joinPreviousEditBlock();
        settlePageBreaks(cursor);
        cursor.endEditBlock();
    }
}

// The editor has no pages, so a page break shows as a dashed line.
void RichViewEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const qreal width = viewport()->width();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // From the paragraph above the first one shown, whose break after may show.
    QTextBlock b = cursorForPosition(QPoint(0, 0)).block();
    b = b.previous().isValid() ? b.previous() : b;
    for (; b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b).translated(scrolled);
        if (r.top() > viewport()->height())
            break;
        const QTextFormat::PageBreakFlags policy = b.blockFormat().pageBreakPolicy();
        if (policy & QTextFormat::PageBreak_AlwaysBefore)
            painter.drawLine(QPointF(0, r.top()), QPointF(width, r.top()));
        if (policy & QTextFormat::PageBreak_AlwaysAfter)
            painter.drawLine(QPointF(0, r.bottom()), QPointF(width, r.bottom()));
    }
}

void RichViewEdit::mousePressEvent(QMouseEvent* event) {
    // A right click outside the selection drops it; inside, it keeps it for
    // the context menu's commands on the selected text.
    if (event->button() == Qt::RightButton) {
        QTextCursor c = textCursor();
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at < c.selectionStart() || at > c.selectionEnd()) {
            c.clearSelection();
            setTextCursor(c);
        }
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
