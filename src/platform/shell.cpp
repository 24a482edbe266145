#include "platform/shell.h"

#include "platform/ini_file.h"
#include "platform/safe_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

Shell::Opener g_opener;
QString g_desktopFolder;

// The desktop's lookups take a few shell scripts; a hung one is no answer.
constexpr int kLookupMs = 10000;

// A value of a desktop entry: backslash and line breaks escaped.
QString entryValue(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line, quoted so blanks, quotes and dollar signs in
// the path stay part of it; a literal percent sign is doubled.
QString execArgument(const QString& path) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// Writes the whole file or nothing, making its folder; the error text, empty
// on success. The program's own launcher and icon are replaced as before,
// also where marked read-only.
QString writeFile(const QString& path, const QByteArray& data) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("无法创建文件夹“%1”").arg(folder);
    return SafeFile::writeAll(path, data, SafeFile::ReadOnly::Replace);
}

// The first word of xdg-mime's answer ("text/plain; charset=..." gives the
// type); empty when it could not answer.
QString askXdgMime(const QStringList& arguments) {
    QProcess lookup;
    lookup.setStandardInputFile(QProcess::nullDevice());
    lookup.setStandardErrorFile(QProcess::nullDevice());
    lookup.start(QStringLiteral("xdg-mime"), arguments);
    if (!lookup.waitForFinished(kLookupMs)) {
        lookup.kill();
        lookup.waitForFinished();
        return {};
    }
    if (lookup.exitStatus() != QProcess::NormalExit || lookup.exitCode() != 0)
        return {};
    return QString::fromUtf8(lookup.readAllStandardOutput())
        .section(QLatin1Char(';'), 0, 0)
        .trimmed();
}

// The name a desktop entry gives its program, in the user's language where it
// has one; the entry's id when the entry cannot be read.
QString programName(const QString& desktopId) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    const IniFile entry(path);
    const QLocale locale;
    for (const QString& key :
         {QStringLiteral("Name[%1]").arg(locale.name()),
          QStringLiteral("Name[%1]").arg(QLocale::languageToCode(locale.language())),
          QStringLiteral("Name")}) {
        const QString name = entry.readString(QStringLiteral("Desktop Entry"), key).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QFileInfo(desktopId).completeBaseName();
}

// xdg-open, unlike the toolkit's opener, tells by its exit code whether the
// file was opened. It may wait for the program it started, so it is not
// waited for here.
bool startXdgOpen(const QString& path, const std::function<void()>& failed) {
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed();
                     });
    opener->start(QStringLiteral("xdg-open"), {path});
    if (opener->waitForStarted(kLookupMs))
        return true;
    delete opener;
    return false;
}

} // namespace

bool Shell::open(const QUrl& url, const OpenFailed& failed) {
    if (g_opener)
        return g_opener(url);
    if (!url.isLocalFile())
        return QDesktopServices::openUrl(url);
    const QString path = url.toLocalFile();
    const QString program = programFor(path);
    // Without a desktop environment xdg-open waits for the program and
    // passes on its exit status, so a late failure is the program's own.
    return !program.isEmpty() && startXdgOpen(path, [failed, program] {
        if (failed)
            failed(program);
    });
}

bool Shell::openFile(const QString& path, const OpenFailed& failed) {
    return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), failed);
}

QString Shell::programFor(const QString& path) {
    const QString type = askXdgMime({QStringLiteral("query"), QStringLiteral("filetype"), path});
    if (type.isEmpty())
        return {};
    const QString id = askXdgMime({QStringLiteral("query"), QStringLiteral("default"), type});
    return id.isEmpty() ? QString() : programName(id);
}

QString Shell::desktopFolder() {
    if (!g_desktopFolder.isEmpty())
        return g_desktopFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString Shell::iconFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("icons"));
}

QString Shell::temporaryFolder() {
    return QDir::tempPath();
}

QString Shell::createDesktopLauncher(const QString& name, const QString& program,
                                     const QString& workingFolder, const QImage& icon) {
    const QString iconPath =
        QDir(iconFolder()).filePath(QFileInfo(program).completeBaseName() + QStringLiteral(".png"));
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    if (QString error = writeFile(iconPath, picture); !error.isEmpty())
        return error;

    const QString path = QDir(desktopFolder()).filePath(name + QStringLiteral(".desktop"));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Path=%3\n"
                                         "Icon=%4\n"
                                         "Terminal=false\n")
                              .arg(entryValue(name), entryValue(execArgument(program)),
                                   entryValue(workingFolder), entryValue(iconPath));
    if (QString error = writeFile(path, entry.toUtf8()); !error.isEmpty())
        return error;
    // Desktops start only launchers that are marked executable.
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return {};
}

void Shell::setOpener(Opener opener) {
    g_opener = std::move(opener);
}

void Shell::setDesktopFolder(const QString& path) {
    g_desktopFolder = path;
}

} // namespace platform
