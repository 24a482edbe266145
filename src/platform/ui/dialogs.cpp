#include "platform/ui/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform::ui {

namespace {

ScriptedResponder* g_responder = nullptr;

QVariant scripted(const QString& kind, const QString& caption, const QString& text, Icon icon) {
    g_responder->asked << Asked{kind, caption, text, icon};
    return g_responder->next();
}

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

} // namespace

void Dialogs::setResponder(ScriptedResponder* responder) { g_responder = responder; }
ScriptedResponder* Dialogs::responder() { return g_responder; }

void Dialogs::message(QWidget* parent, const QString& text, Icon icon, const QString& caption) {
    if (g_responder) {
        g_responder->asked << Asked{QStringLiteral("message"), caption, text, icon};
        return;
    }
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::askYesNo(QWidget* parent, const QString& text, bool defaultYes,
                       const QString& caption, Icon icon) {
    if (g_responder)
        return scripted(QStringLiteral("yesno"), caption, text, icon).toBool();
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Dialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter) {
    if (g_responder)
        return scripted(QStringLiteral("openfile"), caption, filter, Icon::None).toString();
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList Dialogs::openFiles(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter) {
    if (g_responder)
        return scripted(QStringLiteral("openfiles"), caption, filter, Icon::None).toStringList();
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString Dialogs::saveFile(QWidget* parent, const QString& caption, const QString& path,
                          const QString& filter) {
    if (g_responder)
        return scripted(QStringLiteral("savefile"), caption, path, Icon::None).toString();
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString Dialogs::folder(QWidget* parent, const QString& caption, const QString& start) {
    if (g_responder)
        return scripted(QStringLiteral("folder"), caption, start, Icon::None).toString();
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

std::optional<QColor> Dialogs::colour(QWidget* parent, const QColor& initial) {
    if (g_responder) {
        const QVariant v = scripted(QStringLiteral("colour"), QString(), initial.name(), Icon::None);
        if (!v.isValid())
            return std::nullopt;
        return v.value<QColor>();
    }
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> Dialogs::input(QWidget* parent, const QString& caption, const QString& label,
                                      const QString& text, bool masked) {
    if (g_responder) {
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

bool Dialogs::print(QWidget* parent, QPrinter* printer, const QString& caption) {
    if (g_responder)
        return scripted(QStringLiteral("print"), caption, QString(), Icon::None).toBool();
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(caption);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::ui
