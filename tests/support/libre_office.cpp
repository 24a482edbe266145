#include "libre_office.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int timeLimitMs = 180000;

} // namespace

QString LibreOffice::executable() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString LibreOffice::convert(const QString& input, const QString& filter, const QString& outFolder,
                             QString* error) {
    const QString soffice = executable();
    if (soffice.isEmpty()) {
        *error = QStringLiteral("LibreOffice (soffice) is not installed");
        return {};
    }
    QTemporaryDir profile;
    QProcess p;
    p.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder, input});
    if (!p.waitForFinished(timeLimitMs)) {
        p.kill();
        p.waitForFinished();
        *error = QStringLiteral("LibreOffice did not finish: ") + p.errorString();
        return {};
    }
    const QString output = QDir(outFolder).filePath(QFileInfo(input).completeBaseName() + u'.' +
                                                    filter.section(u':', 0, 0));
    if (!QFileInfo::exists(output)) {
        *error = QStringLiteral("LibreOffice wrote no %1: %2")
                     .arg(output, QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    return output;
}
