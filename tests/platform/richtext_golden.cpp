/*
 * Supplies shared test data for the rich-text tests: a golden document that uses character
 * formats, block formats, two lists, a picture and a table with merged cells, plus a describer
 * that flattens any document into one text line per block, fragment, table and cell. Tests build
 * the golden document and compare describe() of a loaded or pasted document with describe() of the
 * golden one, so any format the describer leaves out goes unchecked. The PNG and fixture helpers
 * create pictures in memory and read files from the test data directory.
 */
#include "richtext_golden.h"

#include "platform/richtext/list_style.h"
#include "platform/richtext/pictures.h"
#include "support/source_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using namespace platform::richtext;

namespace richtext_test {

namespace {

// Character format with one font family and a point size and nothing else set, so other properties
// stay unset and are left out of the description.
QTextCharFormat chars(const QString& family, qreal size) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    return f;
}

// Produces a line such as "Arial 12 italic". The family falls back to the document's default font
// when the format names none. Colours are listed only when set explicitly on the format, so
// inherited colours do not make two documents look different.
QString describeFormat(const QTextCharFormat& f, const QTextDocument& doc) {
    QString family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = doc.defaultFont().family();
    QString s = family + QStringLiteral(" %1").arg(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        s += " bold";
    if (f.fontItalic())
        s += " italic";
    if (f.fontUnderline())
        s += " underline";
    if (f.fontStrikeOut())
        s += " strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s += " super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s += " sub";
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s += " fg" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s += " bg" + f.background().color().name();
    if (f.isAnchor())
        s += " link:" + f.anchorHref();
    return s;
}

// Walks the children of one frame, writing one line per block with its alignment, margins, line
// height and page breaks, followed by one line per fragment. Table cells are handled by recursing
// with a deeper indent.
void describeFrame(QStringList& out, const QTextDocument& doc, QTextFrame::iterator it,
                   QTextFrame::iterator end, const QString& indent) {
    for (; it != end; ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            out << indent + QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt on a position covered by a merge returns the spanning cell, whose
                    // origin differs from (r, c). Skipping it means each merged cell is described
                    // once: in the golden table, (0,1) returns the cell at (0,0) and is skipped.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    out << indent + QStringLiteral(" cell %1,%2 span %3x%4")
                                        .arg(r)
                                        .arg(c)
                                        .arg(cell.rowSpan())
                                        .arg(cell.columnSpan());
                    describeFrame(out, doc, cell.begin(), cell.end(), indent + "  ");
                }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        const QTextBlockFormat f = b.blockFormat();
        QString line =
            indent +
            QStringLiteral("para align%1").arg(int(f.alignment() & Qt::AlignHorizontal_Mask));
        // Blocks in a list report the list style and ListStyle's indents instead of the block's
        // own left margin and first-line indent.
        if (QTextList* l = b.textList())
            line += QStringLiteral(" list%1 left%2 marker%3")
                        .arg(int(l->format().style()))
                        .arg(ListStyle::leftIndent(l->format()))
                        .arg(ListStyle::markerIndent(l->format()));
        else
            line += QStringLiteral(" left%1 first%2").arg(f.leftMargin()).arg(f.textIndent());
        line += QStringLiteral(" right%1 before%2 after%3 line%4/%5")
                    .arg(f.rightMargin())
                    .arg(f.topMargin())
                    .arg(f.bottomMargin())
                    .arg(f.lineHeightType())
                    .arg(f.lineHeight());
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            line += QStringLiteral(" page-break-before");
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            line += QStringLiteral(" page-break-after");
        out << line;
        for (auto frag = b.begin(); !frag.atEnd(); ++frag) {
            const QTextCharFormat cf = frag.fragment().charFormat();
            // A picture is described by its decoded pixel size and its shown size. The golden
            // picture gives "picture 40x30 shown 80x60", so the image bytes and the display size
            // are checked separately.
            if (cf.isImageFormat()) {
                const QImage image =
                    QImage::fromData(Pictures::bytes(&doc, cf.toImageFormat().name()));
                out << indent + QStringLiteral("  picture %1x%2 shown %3x%4")
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(cf.toImageFormat().width())
                                    .arg(cf.toImageFormat().height());
            } else {
                out << indent + "  \"" + frag.fragment().text() + "\" " + describeFormat(cf, doc);
            }
        }
    }
}

} // namespace

// Solid blue image whose top-left quarter is yellow. At 40x30 that quarter is 20x15, so a picture
// that was cropped or flipped decodes to different pixels.
QByteArray picturePng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(240, 200, 40));
    // Ends painting before the image is encoded.
    p.end();
    return png(image);
}

// Encodes to PNG in memory. If encoding fails, the result is an empty array.
QByteArray png(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void buildGolden(QTextDocument& doc) {
    // Clears first so the same document can be rebuilt and so its first block takes the title
    // format.
    doc.clear();
    QTextCursor c(&doc);
    const QString cjk = QStringLiteral("微软雅黑");
    const QString latin = QStringLiteral("Arial");

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(10);
    c.setBlockFormat(centred);
    QTextCharFormat title = chars(cjk, 18);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("岚舟随记 Golden 文档"), title);

    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left, chars(cjk, 10));
    c.insertText(QStringLiteral("普通文字 plain "), chars(cjk, 10));
    QTextCharFormat f = chars(cjk, 10);
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("加粗"), f);
    f = chars(latin, 12);
    f.setFontItalic(true);
    c.insertText(QStringLiteral("Italic 倾斜"), f);
    f = chars(cjk, 10);
    f.setFontUnderline(true);
    c.insertText(QStringLiteral("下划线"), f);
    f = chars(latin, 14);
    f.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("红色 red"), f);
    f = chars(cjk, 10);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("上标2"), f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("下标x"), f);
    f = chars(cjk, 10);
    f.setBackground(QColor(255, 255, 0));
    // The braces and backslash are RTF control characters, so this run checks that they are
    // escaped on copy and read back as literal text.
    c.insertText(QStringLiteral("高亮 {brace} \\slash"), f);
    f = chars(cjk, 10);
    f.setAnchor(true);
    f.setAnchorHref(QStringLiteral("https://example.com/岚舟"));
    f.setFontUnderline(true);
    f.setForeground(QColor(0, 128, 0));
    c.insertText(QStringLiteral("链接"), f);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setTextIndent(27);
    right.setBottomMargin(5);
    right.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(right, chars(cjk, 10));
    c.insertText(QStringLiteral("靠右对齐，首行缩进，段后距离，行间距。"), chars(cjk, 10));

    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    justify.setLeftMargin(40);
    justify.setRightMargin(20);
    justify.setTopMargin(6);
    c.insertBlock(justify, chars(latin, 11));
    // The tab and U+2028, a line break inside the paragraph, must both survive a round trip within
    // a single block.
    c.insertText(QStringLiteral("Justified text, 两端对齐的文字 with a\ttab and a line") +
                     QChar(0x2028) + QStringLiteral("break."),
                 chars(latin, 11));

    QTextBlockFormat item;
    c.insertBlock(item, chars(cjk, 10));
    QTextList* bullets = c.createList(ListStyle::make(QTextListFormat::ListDisc));
    ListStyle::apply(bullets, bullets->format());
    c.insertText(QStringLiteral("第一项 first"), chars(cjk, 10));
    // Passing the current block format keeps the new block in the bullet list. The plain
    // QTextBlockFormat used next starts a block outside it, which the numbered list is then
    // created on.
    c.insertBlock(c.blockFormat(), chars(cjk, 10));
    c.insertText(QStringLiteral("第二项 second"), chars(cjk, 10));

    c.insertBlock(QTextBlockFormat(), chars(cjk, 10));
    QTextList* numbers = c.createList(ListStyle::make(QTextListFormat::ListDecimal, 48, 24));
    ListStyle::apply(numbers, numbers->format());
    c.insertText(QStringLiteral("编号一"), chars(cjk, 10));
    c.insertBlock(c.blockFormat(), chars(cjk, 10));
    c.insertText(QStringLiteral("编号二"), chars(cjk, 10));

    c.insertBlock(left, chars(cjk, 10));
    c.insertText(QStringLiteral("图片："), chars(cjk, 10));
    // Stored as 40x30 pixels but shown at 80x60, so the stored size and the shown size differ.
    Pictures::insert(c, picturePng(40, 30), QSize(80, 60));

    c.insertBlock(left, chars(cjk, 10));
    c.insertText(QStringLiteral("表格："), chars(cjk, 10));
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::FixedLength, 120),
                                  QTextLength(QTextLength::FixedLength, 80)});
    QTextTable* table = c.insertTable(3, 3, tf);
    // Merges A1 with B1 across, and C2 with C3 down. The empty entries in texts are the covered
    // cells that the loop below skips.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    const QString texts[3][3] = {
        {QStringLiteral("合并 A1-B1"), {}, QStringLiteral("C1")},
        {QStringLiteral("A2 甲"), QStringLiteral("B2 乙"), QStringLiteral("C2-C3 合并")},
        {QStringLiteral("A3"), QStringLiteral("B3"), {}}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            const QTextTableCell cell = table->cellAt(r, col);
            if (cell.row() == r && cell.column() == col)
                cell.firstCursorPosition().insertText(texts[r][col], chars(cjk, 10));
        }
    // Qt places a block after every table frame, and lastPosition + 1 moves the cursor into it so
    // the closing text comes after the table.
    c.setPosition(table->lastPosition() + 1);
    c.setBlockFormat(left);
    c.insertText(QStringLiteral("结束 End."), chars(latin, 10));
}

// Lines are joined into a std::string so that gtest prints a readable difference when a comparison
// fails.
std::string describe(const QTextDocument& doc) {
    QStringList out;
    describeFrame(out, doc, doc.rootFrame()->begin(), doc.rootFrame()->end(), {});
    return out.join('\n').toStdString();
}

// Resolves names under the test data directory, whose path itself contains non-ASCII characters.
QString fixturePath(const QString& name) {
    return sourceFile(QStringLiteral("tests/platform/data_数据/") + name);
}

QByteArray fixture(const QString& name) {
    QFile file(fixturePath(name));
    // A file that cannot be opened gives empty bytes rather than an error, so the caller sees an
    // empty body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace richtext_test
