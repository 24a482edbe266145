#include "libre_office.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int timeLimitMs = 180000;
constexpr int attempts = 2;

// Held by whoever runs LibreOffice on this machine, in any test program.
QString lockPath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tesmora-libreoffice.lock"));
}

// LibreOffice's launcher reports its office process ended by a signal as a
// shell does, 128 and the signal's number: 134 when it aborted.
bool crashed(const QProcess& p) {
    return p.exitStatus() == QProcess::CrashExit || p.exitCode() > 128;
}

QString ending(const QProcess& p) {
    return p.exitStatus() == QProcess::CrashExit
               ? QStringLiteral("killed by a signal")
               : QStringLiteral("exit status %1").arg(p.exitCode());
}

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
    QLockFile lock(lockPath());
    // Stale only once its holder is gone, however long a run takes.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(timeLimitMs)) {
        *error = QStringLiteral("another LibreOffice run held %1 too long").arg(lockPath());
        return {};
    }
    const QString output = QDir(outFolder).filePath(QFileInfo(input).completeBaseName() + u'.' +
                                                    filter.section(u':', 0, 0));
    for (int attempt = 1;; ++attempt) {
        // A file there before, or what a crashed run left, is no answer.
        QFile::remove(output);
        QTemporaryDir profile;
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                          outFolder, input});
        if (!p.waitForFinished(timeLimitMs)) {
            p.kill();
            p.waitForFinished();
            *error = QStringLiteral("LibreOffice did not finish: ") + p.errorString();
            return {};
        }
        const QString said = QString::fromUtf8(p.readAllStandardError());
        if (!crashed(p)) {
            if (QFileInfo::exists(output))
                return output;
            *error = QStringLiteral("LibreOffice refused %1 (%2) and wrote no %3: %4")
                         .arg(input, ending(p), output, said);
            return {};
        }
        if (attempt == attempts) {
            QFile::remove(output);
            *error = QStringLiteral("LibreOffice crashed %1 times, the last with %2: %3")
                         .arg(attempts)
                         .arg(ending(p), said);
            return {};
        }
    }
}
