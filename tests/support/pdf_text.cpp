/*
 * Runs pdftotext and turns what it prints into what tests compare: the whole text, each page's
 * words with their boxes, one table column rebuilt from those words, and a short report of where
 * two texts part. pageWords reads the XHTML that -bbox prints, and columnText works on one page of
 * its result.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

QString pdftotext(const QStringList& arguments) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // The folding is done here, so plain text and boxed words come out in the same characters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QString pdfText(const QString& path) {
    return pdftotext({path, QStringLiteral("-")});
}

QVector<PageWords> pageWords(const QString& pdf, QVector<QSizeF>* sizes) {
    QVector<PageWords> pages;
    QXmlStreamReader xml(pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // readNextStartElement returns false at end elements, such as a page's close; the atEnd test
    // keeps the loop going past them until the document or an error ends it, and the check below
    // skips those stops.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const auto number = [&](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            pages.append(PageWords());
            if (sizes)
                sizes->append(QSizeF(number("width"), number("height")));
        } else if (xml.name() == QLatin1String("word")) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            // readElementText leaves the reader on the word's end element, so the next pass starts
            // after this word.
            pages.last().append({xml.readElementText(), box});
        }
    }
    return pages;
}

QString columnText(PageWords words, const QString& title, double right) {
    const auto heading = std::find_if(words.cbegin(), words.cend(),
                                      [&](const Word& word) { return word.text == title; });
    if (heading == words.cend())
        return {};
    const QRectF top = heading->box;
    const auto footer = std::find_if(words.cbegin(), words.cend(), [](const Word& word) {
        return word.text == QStringLiteral("Page:");
    });
    // Without a footer, the bound of 1e9 points lets every word below the title count.
    const double bottom = footer == words.cend() ? 1e9 : footer->box.top();
    // Words are sorted by rounded top, then by left edge, which is reading order; rounding puts
    // words of one line together when their tops differ by a fraction, e.g. 99.8 and 100.2 both
    // give 100.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::pair(qRound(a.box.top()), a.box.left()) <
               std::pair(qRound(b.box.top()), b.box.left());
    });
    QString text;
    for (const Word& word : words)
        if (word.box.left() >= top.left() - 1 && word.box.right() <= right &&
            word.box.top() > top.bottom() && word.box.bottom() < bottom)
            text += word.text;
    return text;
}

QString firstDifference(const QString& a, const QString& b) {
    if (a == b)
        return {};
    qsizetype i = 0;
    // i stops at the first index that differs, or at the shorter length when one text starts the
    // other; "abc" and "abd" give 2 and show "c" and "d".
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return QStringLiteral("at %1 of %2 and %3: \"%4\" and \"%5\"")
        .arg(i)
        .arg(a.size())
        .arg(b.size())
        .arg(a.mid(i, 20), b.mid(i, 20));
}
