/*
 * Counts the pictures on each page of a PDF and draws its pages by running poppler's command-line
 * tools as child processes and reading what they print or write. pageCount reads the "Pages:" line
 * that pdfinfo prints. picturesPerPage sizes its result by that count and tallies the page column
 * of pdfimages -list. drawnPages lets pdftoppm write one PNG per page into a temporary folder and
 * loads them back in page order.
 */
#include "support/pdf_pictures.h"

#include "support/temp_folder.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// What `program` of poppler-utils prints for `arguments`; empty when it fails.
QString poppler(const QString& program, const QStringList& arguments) {
    QProcess p;
    // When the tool is not installed, findExecutable gives an empty path and the start fails, so
    // waitForFinished returns false and the result is empty.
    p.start(QStandardPaths::findExecutable(program), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    // A failed run or a missing "Pages:" line leaves the capture empty, and toInt turns that into
    // 0, which picturesPerPage returns as an empty list.
    return pages.match(poppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

} // namespace

QVector<int> picturesPerPage(const QString& pdf) {
    const int pages = pageCount(pdf);
    if (pages <= 0)
        return {};
    QVector<int> pictures(pages);
    // Rows after the two heading lines: the page number first.
    const QStringList rows =
        poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString& row : rows.mid(2)) {
        // The first field of a row, blanks skipped, is the page number; the empty line after the
        // final newline gives 0 and falls outside 1..pages, so it counts nothing.
        const int page = row.section(u' ', 0, 0, QString::SectionSkipEmpty).toInt();
        if (page >= 1 && page <= pages)
            ++pictures[page - 1];
    }
    return pictures;
}

QVector<QImage> drawnPages(const QString& pdf, int dpi) {
    TempFolder folder;
    const QString prefix = folder.file(QStringLiteral("页"));
    if (QProcess::execute(
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdf, prefix}) != 0)
        return {};
    // Named "页-1.png" on, the number padded to the width of the last.
    QStringList names = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    // A plain sort gives page order only because of the padding: with 12 pages the names run 页-01
    // to 页-12, so 页-02 sorts before 页-10.
    std::sort(names.begin(), names.end());
    QVector<QImage> pages;
    for (const QString& name : names)
        pages.append(QImage(folder.file(name)));
    return pages;
}
