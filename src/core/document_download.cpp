#include "core/desktop_open.h"
#include "core/document_store.h"
#include "core/stored_files.h"
#include "core/workspace.h"
#include "platform/db/error.h"
#include "platform/shell.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace core {

using platform::ui::Dialogs;

namespace {

const QString kSaveAs = QStringLiteral("另存为...");
const QString kRunnableQuestion =
    QStringLiteral("“%1”是程序或脚本，桌面打开它时可能会运行其中的命令。是否仍要打开？");
// Enough of a file to tell a program or script by its start.
constexpr qint64 kHeadBytes = 4;

QByteArray headOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
}

} // namespace

QString DocumentStore::OpenedFilesFolder() {
    // Made on first use, readable by this user only, and removed with the
    // window: no other user can see, replace or plant what is opened.
    if (!m_openedFiles) {
        auto folder = std::make_unique<QTemporaryDir>(
            QDir(platform::Shell::temporaryFolder()).filePath(QStringLiteral("tesmora-XXXXXX")));
        if (!folder->isValid())
            throw platform::db::Error(
                QStringLiteral("无法创建临时文件夹：%1").arg(folder->errorString()));
        m_openedFiles = std::move(folder);
    }
    return m_openedFiles->path();
}

void DocumentStore::OpenStoredFile(const QString& id) {
    platform::db::Query file(m_workspace.ADOConnection);
    if (!openStoredFile(file, id))
        return;
    const QString name = cleanedFileName(file.field(QStringLiteral("filen")).asString());
    const QString path = QDir(OpenedFilesFolder()).filePath(name);
    // A copy opened before may have been left read-only by its program.
    QFile::remove(path);
    file.field(QStringLiteral("filed")).saveToFile(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (looksRunnable(name, headOf(path)) &&
        !Dialogs::askYesNo(&m_window, kRunnableQuestion.arg(name), false)) {
        QFile::remove(path);
        return;
    }
    openOnDesktop(m_window, QUrl::fromLocalFile(path), name);
}

void DocumentStore::DownloadFile(const QString& id) {
    platform::db::Query file(m_workspace.ADOConnection);
    if (!openStoredFile(file, id))
        return;
    const QString target = Dialogs::saveFile(
        &m_window, kSaveAs, cleanedFileName(file.field(QStringLiteral("filen")).asString()),
        kAllDocuments);
    if (!target.isEmpty())
        file.field(QStringLiteral("filed")).saveToFile(target);
}

void DocumentStore::PopupMenuViewFileClick() {
    if (Allowed(PopupItem::ViewFile))
        OpenStoredFile(MenuFileId());
}

void DocumentStore::PopupMenuDownloadClick() {
    if (Allowed(PopupItem::Download))
        DownloadFile(MenuFileId());
}

} // namespace core
