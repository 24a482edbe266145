#include "richtext_golden.h"

#include "platform/richtext/pictures.h"
#include "platform/richtext/rich_print.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/table_editing.h"
#include "support/pdf_pictures.h"
#include "support/pdf_text.h"
#include "support/refusing_target.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace platform::richtext;

namespace {

QByteArray printToPdf(const QTextDocument& doc, const QString& path, int* pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    *pages = RichPrint::print(doc, printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("打印设置"));
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int pageObjects(const QByteArray& pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
               pdf.count("/Type /Page/"));
}

TEST(RichTextPrint, GoldenDocumentPrintsToPdf) {
    TempFolder folder;
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    int pages = 0;
    const QString path = folder.file(QStringLiteral("打印 ' or '1'='1.pdf"));
    const QByteArray pdf = printToPdf(golden, path, &pages);
    EXPECT_EQ(pages, 1);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_EQ(pageObjects(pdf), 1);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("岚舟随记"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合并 A1-B1")));
}

TEST(RichTextPrint, LongDocumentRunsOverSeveralPages) {
    TempFolder folder;
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < 150; ++i)
        c.insertText(QStringLiteral("第 %1 段：岚舟随记的打印测试。\n").arg(i));
    int pages = 0;
    const QByteArray pdf = printToPdf(doc, folder.file(QStringLiteral("长文档.pdf")), &pages);
    EXPECT_GT(pages, 2);
    EXPECT_EQ(pageObjects(pdf), pages);
}

// A page holds its own lines only: the first line of the next page, which
// the page's edge cuts off, is not on it, not even invisibly for a search or
// a copy. Lines, wrapped paragraphs, numbered items and table cells each
// carry words of their own; read page by page, every word and number shows
// once, in order.
TEST(RichTextPrint, EveryPageHoldsOnlyItsOwnLines) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QStringList expected;
    int word = 0;
    const auto words = [&](int count) {
        QStringList line;
        for (int i = 0; i < count; ++i)
            line << QStringLiteral("w%1").arg(++word, 4, 10, QLatin1Char('0'));
        expected += line;
        return line.join(u' ');
    };
    for (int i = 0; i < 40; ++i) {
        c.insertText(QStringLiteral("日记 ") + words(1));
        c.insertBlock();
    }
    c.createList(QTextListFormat::ListDecimal);
    for (int item = 1; item <= 30; ++item) {
        if (item > 1)
            c.insertBlock(); // the next item of the list
        // Each item wraps over several lines, so some fall across a page's edge.
        expected << QStringLiteral("%1.").arg(item);
        c.insertText(QStringLiteral("项 ") + words(60));
    }
    c.insertBlock(QTextBlockFormat());
    QTextTable* table = c.insertTable(40, 1);
    for (int row = 0; row < 40; ++row)
        table->cellAt(row, 0).firstCursorPosition().insertText(words(1));
    TempFolder folder;
    int pages = 0;
    const QString path = folder.file(QStringLiteral("日记 ' or '1'='1.pdf"));
    printToPdf(doc, path, &pages);
    ASSERT_GT(pages, 3);

    QStringList pageTexts = pdfText(path).split(u'\f');
    pageTexts.removeLast(); // after the last page's form feed
    ASSERT_EQ(pageTexts.size(), pages);
    const QRegularExpression piece(QStringLiteral("\\bw\\d{4}\\b|\\b\\d+\\."));
    qsizetype next = 0; // where the next page goes on
    for (int i = 0; i < pageTexts.size(); ++i) {
        QStringList own;
        for (auto it = piece.globalMatch(pageTexts[i]); it.hasNext();)
            own << it.next().captured();
        EXPECT_FALSE(own.isEmpty()) << "page " << i + 1;
        EXPECT_EQ(own, expected.mid(next, own.size())) << "page " << i + 1;
        next += own.size();
    }
    EXPECT_EQ(next, expected.size());
}

// A picture of three bands, green on top, red, blue at the bottom: a drawn
// page tells a strip of its top edge from the whole picture.
QByteArray bandedPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w, h / 3, Qt::green);
    p.fillRect(0, h / 3, w, h - 2 * (h / 3), Qt::red);
    p.fillRect(0, h - h / 3, w, h / 3, Qt::blue);
    p.end();
    return richtext_test::png(image);
}

// What a drawn page shows of the banded picture.
struct Bands {
    bool top = false;
    bool bottom = false;
    QRect box; // round every band's pixels
};

Bands bandsOn(const QImage& page) {
    Bands bands;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const bool green = c.green() > 160 && c.red() < 100 && c.blue() < 100;
            const bool red = c.red() > 160 && c.green() < 100 && c.blue() < 100;
            const bool blue = c.blue() > 160 && c.red() < 100 && c.green() < 100;
            bands.top = bands.top || green;
            bands.bottom = bands.bottom || blue;
            if (green || red || blue)
                bands.box |= QRect(x, y, 1, 1);
        }
    }
    return bands;
}

// `lines` lines of text, then the banded picture of `size`, on its own or
// in the right cell of a table, then a last line.
void pictureAfterLines(QTextDocument& doc, int lines, QSize size, bool inTable) {
    QTextCursor c(&doc);
    for (int i = 0; i < lines; ++i)
        c.insertText(QStringLiteral("第 %1 行：岚舟随记\n").arg(i));
    if (inTable) {
        QTextTable* table = TableEditing::insert(c, 1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("表内文字"));
        QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
        ASSERT_TRUE(Pictures::insert(cell, bandedPicture(size.width(), size.height())));
        c.movePosition(QTextCursor::End);
    } else {
        ASSERT_TRUE(Pictures::insert(c, bandedPicture(size.width(), size.height())));
    }
    c.insertText(QStringLiteral("\n图后文字"));
}

// A document printed to a PDF file, its pages drawn at `dpi`.
struct PrintedPicture {
    QString path;
    int pages = 0;
    QVector<QImage> drawn;
    // The one page that holds the picture; -1 when not exactly one does.
    int page = -1;
};

PrintedPicture printPicture(const QTextDocument& doc, const TempFolder& folder, int dpi) {
    PrintedPicture printed;
    printed.path = folder.file(QStringLiteral("图片 ' or '1'='1.pdf"));
    printToPdf(doc, printed.path, &printed.pages);
    printed.drawn = drawnPages(printed.path, dpi);
    const QVector<int> pictures = picturesPerPage(printed.path);
    if (pictures.size() == printed.pages && pictures.count(1) == 1 &&
        pictures.count(0) == printed.pages - 1)
        printed.page = int(pictures.indexOf(1));
    return printed;
}

struct PicturePlace {
    const char* name;
    bool inTable;
    // Pictures larger than a page there.
    QVector<QSize> larger;
};

void PrintTo(const PicturePlace& place, std::ostream* os) {
    *os << place.name;
}

class RichTextPrintPicture : public ::testing::TestWithParam<PicturePlace> {};

// A picture that fits a page but not the room left goes whole onto the next
// page, and the page before holds nothing of it: no strip of its top edge
// drawn, no picture in the file. However much room the lines leave, and on
// the thirtieth page as on the second.
TEST_P(RichTextPrintPicture, GoesWholeOntoThePageItsLayoutPlacesItOn) {
    for (int lines : {30, 34, 38, 42, 1530, 1590}) {
        SCOPED_TRACE(lines);
        QTextDocument doc;
        pictureAfterLines(doc, lines, QSize(300, 500), GetParam().inTable);
        TempFolder folder;
        const PrintedPicture printed = printPicture(doc, folder, 40);
        ASSERT_GT(printed.page, 0) << "on one page, not the first";
        ASSERT_EQ(printed.drawn.size(), printed.pages);
        EXPECT_TRUE(bandsOn(printed.drawn[printed.page - 1]).box.isEmpty())
            << "a strip on the page before";
        const Bands whole = bandsOn(printed.drawn[printed.page]);
        EXPECT_TRUE(whole.top && whole.bottom);
        EXPECT_EQ(pdfText(printed.path).count(QStringLiteral("图后文字")), 1);
    }
}

// A picture taller or wider than a page prints on one page, scaled down to
// fit it with its proportions kept: nothing cut off, nothing on another page.
TEST_P(RichTextPrintPicture, LargerThanAPagePrintsScaledToFitIt) {
    for (const QSize size : GetParam().larger) {
        SCOPED_TRACE(size.height());
        QTextDocument doc;
        pictureAfterLines(doc, 5, size, GetParam().inTable);
        TempFolder folder;
        const int dpi = 40;
        const PrintedPicture printed = printPicture(doc, folder, dpi);
        ASSERT_GE(printed.page, 0) << "on one page";
        ASSERT_EQ(printed.drawn.size(), printed.pages);
        const QImage& page = printed.drawn[printed.page];
        const Bands bands = bandsOn(page);
        EXPECT_TRUE(bands.top && bands.bottom) << "the whole picture";
        const int margin = qFloor(RichPrint::kMarginMm / 25.4 * dpi);
        EXPECT_TRUE(page.rect()
                        .marginsRemoved(QMargins(margin, margin, margin, margin))
                        .contains(bands.box))
            << bands.box.top() << " " << bands.box.bottom();
        EXPECT_NEAR(double(bands.box.width()) / bands.box.height(),
                    double(size.width()) / size.height(),
                    0.05 * size.width() / size.height() + 0.01);
        EXPECT_EQ(pdfText(printed.path).count(QStringLiteral("图后文字")), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, RichTextPrintPicture,
    // In a table a picture wider than its cell fits the cell.
    ::testing::Values(PicturePlace{"Alone", false, {QSize(300, 3000), QSize(3000, 300)}},
                      PicturePlace{"InATableCell", true, {QSize(300, 3000), QSize(2000, 400)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A document wider than the page's text width, with what it must print.
struct WideDocument {
    QStringList words;       // each once, whole, inside the margins
    QVector<QColor> colours; // one-coloured pictures, each whole
    QVector<QSize> sizes;    // and their sizes
};

QString nextWord(WideDocument& wide) {
    wide.words << QStringLiteral("w%1").arg(wide.words.size() + 1, 4, 10, QLatin1Char('0'));
    return wide.words.last();
}

// RTF of the text, Chinese written as its code points.
QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (const QChar ch : text)
        out += ch.unicode() < 128 ? QByteArray(1, char(ch.unicode()))
                                  : "\\u" + QByteArray::number(ch.unicode()) + "?";
    return out;
}

// A table as a word processor's RTF brings it: four columns of 200 pixels
// (3000 twips) each, wider than the page, and rows over more than a page.
void fixedColumnsFromRtf(QTextDocument& doc, WideDocument& wide) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Arial;}}\\pard " +
                     rtfText(QStringLiteral("表前文字 ") + nextWord(wide)) + "\\par\n";
    for (int row = 0; row < 80; ++row) {
        rtf += "\\trowd\\cellx3000\\cellx6000\\cellx9000\\cellx12000\n";
        for (int col = 0; col < 4; ++col)
            rtf += "\\pard\\intbl " + rtfText(QStringLiteral("格 ") + nextWord(wide)) + "\\cell\n";
        rtf += "\\row\n";
    }
    rtf += "\\pard " + rtfText(QStringLiteral("表后文字 ") + nextWord(wide)) + "\\par}";
    ASSERT_TRUE(RtfReader::load(rtf, doc).ok());
}

// Three columns across the page, each holding a picture nearly the page's
// width, and words in the rows below.
void picturesWiderThanTheirCells(QTextDocument& doc, WideDocument& wide) {
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("图表前 ") + nextWord(wide));
    c.insertBlock();
    QTextTable* table = TableEditing::insert(c, 3, 3);
    wide.colours = {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)};
    for (int col = 0; col < 3; ++col) {
        wide.sizes << QSize(600, 150);
        QImage picture(wide.sizes.last(), QImage::Format_RGB32);
        picture.fill(wide.colours[col]);
        QTextCursor cell = table->cellAt(0, col).firstCursorPosition();
        ASSERT_TRUE(Pictures::insert(cell, richtext_test::png(picture)));
        for (int row = 1; row < 3; ++row)
            table->cellAt(row, col).firstCursorPosition().insertText(QStringLiteral("格 ") +
                                                                     nextWord(wide));
    }
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("图表后 ") + nextWord(wide));
}

// A table in a cell of a table across the page, its four columns of fixed
// widths wider than the cell and the page.
void tableInATable(QTextDocument& doc, WideDocument& wide) {
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("表前文字 ") + nextWord(wide));
    c.insertBlock();
    QTextTable* outer = TableEditing::insert(c, 3, 1);
    outer->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("外表 ") + nextWord(wide));
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(3);
    format.setColumnWidthConstraints(
        QList<QTextLength>(4, QTextLength(QTextLength::FixedLength, 220)));
    QTextCursor in = outer->cellAt(1, 0).firstCursorPosition();
    QTextTable* inner = in.insertTable(30, 4, format);
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 4; ++col)
            inner->cellAt(row, col).firstCursorPosition().insertText(QStringLiteral("内表 ") +
                                                                     nextWord(wide));
    outer->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("外表 ") + nextWord(wide));
}

struct WideCase {
    const char* name;
    void (*build)(QTextDocument&, WideDocument&);
    bool scaled; // printed smaller than on screen, to fit the page
};

void PrintTo(const WideCase& wide, std::ostream* os) {
    *os << wide.name;
}

class RichTextPrintWide : public ::testing::TestWithParam<WideCase> {};

// The height of the first word "w0001" printed; 0 when not printed.
double firstWordHeight(const QString& pdf) {
    for (const PageWords& page : pageWords(pdf))
        for (const Word& word : page)
            if (word.text == QStringLiteral("w0001"))
                return word.box.height();
    return 0;
}

// What is wider than the page's text width prints whole on paper: every
// word once, on one page, inside the margins; every picture once and whole,
// none over another; and the printout as wide as the text width, no
// narrower. The text keeps its size where only pictures are wider than
// their cells.
TEST_P(RichTextPrintWide, PrintsWholeInsideTheMargins) {
    QTextDocument doc;
    WideDocument wide;
    GetParam().build(doc, wide);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TempFolder folder;
    int pages = 0;
    const QString path = folder.file(QStringLiteral("宽表 ' or '1'='1.pdf"));
    printToPdf(doc, path, &pages);
    ASSERT_GT(pages, 0);

    QVector<QSizeF> sizes;
    const QVector<PageWords> words = pageWords(path, &sizes);
    ASSERT_EQ(words.size(), pages);
    const double margin = RichPrint::kMarginMm * 72 / 25.4;
    const QRegularExpression ours(QStringLiteral("^w\\d{4}$"));
    QMap<QString, int> printed;
    for (int i = 0; i < pages; ++i) {
        const QRectF inside =
            QRectF(QPointF(), sizes[i]).marginsRemoved(QMarginsF(margin, margin, margin, margin));
        for (const Word& word : words[i]) {
            if (!ours.match(word.text).hasMatch())
                continue;
            ++printed[word.text];
            EXPECT_TRUE(inside.contains(word.box))
                << "page " << i + 1 << " " << word.text.toStdString() << " at " << word.box.left()
                << "," << word.box.top() << " to " << word.box.right() << "," << word.box.bottom();
        }
    }
    for (const QString& word : wide.words)
        EXPECT_EQ(printed.value(word), 1) << word.toStdString();
    EXPECT_EQ(printed.size(), wide.words.size());

    // The first paragraph, printed alone, shows the text's own size.
    std::unique_ptr<QTextDocument> first(doc.clone());
    QTextCursor rest(first.get());
    rest.setPosition(first->firstBlock().length() - 1);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
    const QString alone = folder.file(QStringLiteral("首段.pdf"));
    int alonePages = 0;
    printToPdf(*first, alone, &alonePages);
    const double own = firstWordHeight(alone);
    ASSERT_GT(own, 0);
    if (GetParam().scaled)
        EXPECT_LT(firstWordHeight(path), 0.95 * own);
    else
        EXPECT_NEAR(firstWordHeight(path), own, 0.01);

    const int dpi = 60;
    const QVector<QImage> drawn = drawnPages(path, dpi);
    ASSERT_EQ(drawn.size(), pages);
    const QVector<int> pictures = picturesPerPage(path);
    EXPECT_EQ(std::accumulate(pictures.begin(), pictures.end(), 0), wide.colours.size());
    const int marginPixels = qFloor(RichPrint::kMarginMm / 25.4 * dpi);
    int right = 0; // the printout's right edge
    for (int i = 0; i < pages; ++i) {
        const QImage& page = drawn[i];
        for (int y = 0; y < page.height(); ++y)
            for (int x = page.width() - 1; x > right; --x)
                if (qGray(page.pixel(x, y)) < 160) {
                    right = x;
                    break;
                }
    }
    const int textRight = drawn.value(0).width() - marginPixels;
    EXPECT_LE(right, textRight) << "cut at the right margin";
    EXPECT_GE(right, textRight - 3) << "narrower than the page";
    for (int k = 0; k < wide.colours.size(); ++k) {
        QVector<QRect> boxes;
        for (const QImage& page : drawn) {
            QRect box;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    if (qAbs(c.red() - wide.colours[k].red()) < 60 &&
                        qAbs(c.green() - wide.colours[k].green()) < 60 &&
                        qAbs(c.blue() - wide.colours[k].blue()) < 60)
                        box |= QRect(x, y, 1, 1);
                }
            boxes << box;
        }
        const auto on = std::count_if(boxes.cbegin(), boxes.cend(),
                                      [](const QRect& box) { return !box.isEmpty(); });
        ASSERT_EQ(on, 1) << "picture " << k << " on one page";
        const QRect box = *std::find_if(boxes.cbegin(), boxes.cend(),
                                        [](const QRect& b) { return !b.isEmpty(); });
        EXPECT_TRUE(
            drawn[0]
                .rect()
                .marginsRemoved(QMargins(marginPixels, marginPixels, marginPixels, marginPixels))
                .contains(box))
            << "picture " << k << " at " << box.left() << " to " << box.right();
        const QSize size = wide.sizes[k];
        EXPECT_NEAR(double(box.width()) / box.height(), double(size.width()) / size.height(),
                    0.1 * size.width() / size.height())
            << "picture " << k << " whole, " << box.width() << "x" << box.height();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextPrintWide,
    ::testing::Values(WideCase{"FixedColumnsFromRtf", fixedColumnsFromRtf, true},
                      WideCase{"PicturesWiderThanTheirCells", picturesWiderThanTheirCells, false},
                      WideCase{"TableInATable", tableInATable, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Indents and spacing are in the editor's pixels: on paper a pixel is what it
// is on the screen, whatever the printer's resolution.
TEST(RichTextPrint, ParagraphsKeepTheirIndentsAndSpacing) {
    TempFolder folder;
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("甲段无缩进"));
    QTextBlockFormat firstLine;
    firstLine.setTextIndent(28);
    c.insertBlock(firstLine);
    c.insertText(QStringLiteral("乙段首行缩进"));
    QTextBlockFormat leftAndSpaced;
    leftAndSpaced.setLeftMargin(40);
    leftAndSpaced.setTopMargin(30);
    c.insertBlock(leftAndSpaced);
    c.insertText(QStringLiteral("丙段左缩进段前距"));
    int pages = 0;
    const QString path = folder.file(QStringLiteral("缩进.pdf"));
    printToPdf(doc, path, &pages);
    ASSERT_EQ(pages, 1);

    QMap<QChar, QRectF> boxes;
    for (const Word& word : pageWords(path).value(0))
        boxes.insert(word.text.at(0), word.box);
    ASSERT_EQ(boxes.size(), 3) << boxes.keys().size();
    const QRectF plain = boxes.value(QChar(u'甲'));
    const QRectF indented = boxes.value(QChar(u'乙'));
    const QRectF spaced = boxes.value(QChar(u'丙'));
    const double pointsPerPixel =
        72.0 / qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    EXPECT_NEAR(plain.left(), 20 * 72 / 25.4, 1.0);
    EXPECT_NEAR(indented.left() - plain.left(), 28 * pointsPerPixel, 1.0);
    EXPECT_NEAR(spaced.left() - plain.left(), 40 * pointsPerPixel, 1.0);
    const double lineStep = indented.top() - plain.top();
    EXPECT_NEAR(spaced.top() - indented.top() - lineStep, 30 * pointsPerPixel, 1.0);
}

class RichTextPrintToARefusingFile : public ::testing::TestWithParam<Refusal> {};

// A long day printed to a PDF file that refuses it leaves the file that was
// there whole, writes through no link, and says which file and why.
TEST_P(RichTextPrintToARefusingFile, KeepsTheOldFileAndSaysWhy) {
    const RefusingTarget target(GetParam(), QStringLiteral("日记 ' or '1'='1.pdf"),
                                "%PDF-1.4 上次打印的日记");
    if (!target.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < 600; ++i)
        c.insertText(QStringLiteral("第 %1 段：岚舟随记的打印测试。\n").arg(i));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target.path());
    int pages = -1;
    QString error;
    target.write([&] { pages = RichPrint::print(doc, printer, &error); });

    EXPECT_EQ(pages, 0);
    EXPECT_EQ(error, target.error() + QStringLiteral("。"));
    target.expectKept();
    EXPECT_EQ(printer.outputFileName(), target.path()) << "the printer keeps the user's choice";
}

INSTANTIATE_TEST_SUITE_P(Refusals, RichTextPrintToARefusingFile,
                         ::testing::Values(Refusal::FileTooLarge, Refusal::DiskFull, Refusal::Link,
                                           Refusal::ReadOnly),
                         ::testing::PrintToStringParamName());

} // namespace
