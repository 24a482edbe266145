#pragma once

#include "platform/richtext/load_result.h"

#include <QTextEdit>

namespace platform::richtext {

// The rich-text editor of a body: margins of 10, the tab key typed into the
// text, Ctrl needed to follow a link, a right click drops the selection, and
// the clipboard gets text, rich text, our native form, pictures and RTF.
// The editor is one long page; a page break shows as a dashed line.
class RichViewEdit : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;
    static inline const QString kNativeMime = QStringLiteral("application/x-tesmora-richtext");
    static inline const QString kRtfMime = QStringLiteral("text/rtf");
    // The largest files insertFile takes: importing one of them and storing
    // it takes a few seconds.
    static constexpr qint64 kMaxTextFileBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMaxRtfFileBytes = 32 * 1024 * 1024;
    // Paragraphs of an RTF file, lines of a text file: the toolkit's layout
    // of many more short ones would hold the window for minutes.
    static constexpr int kMaxParagraphs = 200000;
    // A line, up to a line break or its paragraph's end: one that cannot be
    // broken costs the toolkit's layout the square of its length.
    static constexpr int kMaxLineLength = 20000;
    // The toolkit lays a paragraph out whole, at once and after every change
    // of it, in time that grows with its length, however it breaks.
    static constexpr int kMaxParagraphLength = 100000;

    explicit RichViewEdit(QWidget* parent = nullptr);

    // Replaces the document by a stored body; the editor counts as unchanged.
    // On failure the editor is empty and the result says why.
    LoadResult loadBody(const QByteArray& data);
    // The whole document in the native format.
    QByteArray saveBody() const;
    bool isModified() const;
    void setModified(bool modified);
    // Empties the editor without counting as a change of the body.
    void clearBody();
    // Inserts an RTF file at the caret as one editing step; false, with
    // nothing inserted, when the file cannot be read.
    bool insertRtfFile(const QString& path);
    // Inserts an RTF or text file at the caret as one editing step, RTF told
    // by its content; text takes the caret's format. On failure, a file over
    // the limits above included, nothing is inserted and the result says why.
    LoadResult insertFile(const QString& path);
    // The text after the caret starts a new page when printed: a paragraph
    // of its own that breaks the page before it.
    void insertPageBreak();
    // The whole document as an RTF file, replacing one that is there; false,
    // with the file and the reason in `error`, when it cannot be written
    // whole (the old file then stays as it was) or its name is a link.
    bool saveRtfFile(const QString& path, QString* error = nullptr) const;
    // Replaces the text of the document's first run, keeping its format.
    void setFirstItemText(const QString& text);

signals:
    void caretMoved();
    // The caret's paragraph format changed (by moving or by editing).
    void paragraphStyleChanged();
    void linkActivated(const QString& href);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void checkParagraphStyle();

    QMap<int, QVariant> m_paragraphStyle;
};

} // namespace platform::richtext
