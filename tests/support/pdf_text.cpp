#include "support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>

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
