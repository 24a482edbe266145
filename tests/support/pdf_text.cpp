#include "support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

QString pdftotext(const QStringList& arguments) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QString pdfText(const QString& path) {
    return pdftotext({path, QStringLiteral("-")});
}

QVector<PageWords> pageWords(const QString& pdf, QVector<QSizeF>* sizes) {
    QVector<PageWords> pages;
    QXmlStreamReader xml(pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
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
            pages.last().append({xml.readElementText(), box});
        }
    }
    return pages;
}
