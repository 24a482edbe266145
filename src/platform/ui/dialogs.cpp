/*
 * Routes every modal question through one of three paths chosen by file-level state. Unattended
 * mode answers at once as cancelled, with messages sent to standard error. An installed
 * ScriptedResponder records an Asked entry and supplies the next scripted answer; otherwise the
 * real Qt dialog is shown. Unattended is checked first, so it wins when both are set. File and
 * folder choices share chooseFiles, which picks a start folder for each caption and remembers the
 * folder of the answer, whichever of the last two paths gave it.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/file_columns.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <cstdio>

namespace platform::ui {

namespace {

// Not owned here; the caller keeps it alive while it is installed.
ScriptedResponder* g_responder = nullptr;
bool g_unattended = false;

// Needs g_responder to be set. An exhausted script gives an invalid QVariant, which every caller
// reads as cancelled.
QVariant scripted(const QString& kind, const QString& caption, const QString& text, Icon icon) {
    g_responder->asked << Asked{kind, caption, text, icon};
    return g_responder->next();
}

// Icon::None falls out of the switch to NoIcon.
QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The folder each dialog, told by its caption, was last answered in.
QHash<QString, QString> g_folders;

// A remembered folder is used only while it still exists as a directory, and the documents
// location only when it is known and exists. Example: if the remembered folder was deleted, the
// dialog opens in the documents folder.
QString startFolder(const QString& caption) {
    const QString chosen = g_folders.value(caption);
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The enumerators' order indexes kinds[] and modes[] in chooseFiles; a new or reordered value must
// match both arrays.
enum class FileAsk { Open, OpenMany, Save, Folder };

// Asks for files or a folder where startFolder says, and remembers where the
// answer lies for the next dialog of the same caption. The responder records
// the proposed name of a save, the filter of the others.
QStringList chooseFiles(QWidget* parent, FileAsk ask, const QString& caption, const QString& name,
                        const QString& filter) {
    if (g_unattended)
        return {};
    // Worked out on the scripted path too, so tests can see where the dialog would have opened.
    const QString folder = startFolder(caption);
    static const QString kinds[] = {QStringLiteral("openfile"), QStringLiteral("openfiles"),
                                    QStringLiteral("savefile"), QStringLiteral("folder")};
    static const QFileDialog::FileMode modes[] = {QFileDialog::ExistingFile,
                                                  QFileDialog::ExistingFiles, QFileDialog::AnyFile,
                                                  QFileDialog::Directory};
    QStringList chosen;
    if (g_responder) {
        g_responder->asked << Asked{kinds[int(ask)], caption, ask == FileAsk::Save ? name : filter,
                                    Icon::None, folder};
        // A non-list answer gives an empty list, meaning cancelled; empty strings are dropped, so
        // an empty answer also means nothing was chosen.
        chosen = g_responder->next().toStringList();
        chosen.removeAll(QString());
    } else {
        QFileDialog dialog(parent, caption, QDir(folder).filePath(name), filter);
        dialog.setFileMode(modes[int(ask)]);
        dialog.setAcceptMode(ask == FileAsk::Save ? QFileDialog::AcceptSave
                                                  : QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ShowDirsOnly, ask == FileAsk::Folder);
        // Only Qt's own widget dialog is affected.
        FileColumns::install(dialog);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }
    // A folder answer is remembered itself; for files, the folder holding the first one is
    // remembered. Example: choosing "/data/a.txt" makes the next dialog with the same caption open
    // in "/data".
    if (!chosen.isEmpty()) {
        const QFileInfo first(chosen.first());
        g_folders.insert(caption,
                         ask == FileAsk::Folder ? first.absoluteFilePath() : first.absolutePath());
    }
    return chosen;
}

} // namespace

void Dialogs::setUnattended(bool unattended) {
    g_unattended = unattended;
}

void Dialogs::setResponder(ScriptedResponder* responder) {
    g_responder = responder;
    // Clearing here makes every test start from the default folders.
    g_folders.clear();
}
ScriptedResponder* Dialogs::responder() {
    return g_responder;
}

void Dialogs::message(QWidget* parent, const QString& text, Icon icon, const QString& caption) {
    if (g_unattended) {
        // Caption and text are joined by a full-width colon and written as UTF-8, so the Chinese
        // survives in the session log.
        std::fprintf(stderr, "%s\n", (caption + u'：' + text).toUtf8().constData());
        return;
    }
    if (g_responder) {
        // A message takes no scripted answer, so the script's order of answers is unaffected.
        g_responder->asked << Asked{QStringLiteral("message"), caption, text, icon};
        return;
    }
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::askYesNo(QWidget* parent, const QString& text, bool defaultYes,
                       const QString& caption, Icon icon) {
    if (g_unattended)
        return false;
    if (g_responder)
        return scripted(QStringLiteral("yesno"), caption, text, icon).toBool();
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Dialogs::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    // value(0) gives an empty string when nothing was chosen.
    return chooseFiles(parent, FileAsk::Open, caption, {}, filter).value(0);
}

QStringList Dialogs::openFiles(QWidget* parent, const QString& caption, const QString& filter) {
    return chooseFiles(parent, FileAsk::OpenMany, caption, {}, filter);
}

QString Dialogs::saveFile(QWidget* parent, const QString& caption, const QString& name,
                          const QString& filter) {
    return chooseFiles(parent, FileAsk::Save, caption, name, filter).value(0);
}

QString Dialogs::folder(QWidget* parent, const QString& caption) {
    return chooseFiles(parent, FileAsk::Folder, caption, {}, {}).value(0);
}

std::optional<QColor> Dialogs::colour(QWidget* parent, const QColor& initial) {
    if (g_unattended)
        return std::nullopt;
    if (g_responder) {
        // The initial colour is recorded as its name in the text field; an invalid answer means
        // cancelled.
        const QVariant v =
            scripted(QStringLiteral("colour"), QString(), initial.name(), Icon::None);
        if (!v.isValid())
            return std::nullopt;
        return v.value<QColor>();
    }
    // getColor returns an invalid colour when the user cancels.
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> Dialogs::input(QWidget* parent, const QString& caption, const QString& label,
                                      const QString& text, bool masked) {
    if (g_unattended)
        return std::nullopt;
    if (g_responder) {
        // The label is recorded as the text; the proposed default text is not recorded.
        const QVariant v = scripted(QStringLiteral("input"), caption, label, Icon::None);
        if (!v.isValid())
            return std::nullopt;
        return v.toString();
    }
    bool ok = false;
    const QString value = QInputDialog::getText(
        parent, caption, label, masked ? QLineEdit::Password : QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool Dialogs::print(QWidget* parent, QPrinter* printer, const QString& caption, int lastPage) {
    if (g_unattended)
        return false;
    if (g_responder) {
        g_responder->asked << Asked{QStringLiteral("print"), caption, {}, Icon::None, {}, lastPage};
        const QVariant answer = g_responder->next();
        // Any answer other than a list is read as accept or cancel.
        if (answer.typeId() != QMetaType::QVariantList)
            return answer.toBool();
        // What the dialog leaves in the printer when the user chose pages.
        const QVariantList pages = answer.toList();
        printer->setPrintRange(QPrinter::PageRange);
        // A missing number becomes 0.
        printer->setFromTo(pages.value(0).toInt(), pages.value(1).toInt());
        return true;
    }
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(caption);
    // A page range is offered only when there is a positive last page.
    if (lastPage > 0) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, lastPage);
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::ui
