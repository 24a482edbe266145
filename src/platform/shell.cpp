#include "platform/shell.h"

#include "platform/safe_file.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

Shell::Opener g_opener;
QString g_desktopFolder;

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
// on success.
QString writeFile(const QString& path, const QByteArray& data) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("无法创建文件夹“%1”").arg(folder);
    return SafeFile::writeAll(path, data);
}

} // namespace

bool Shell::open(const QUrl& url) {
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

bool Shell::openFile(const QString& path) {
    return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
