#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QPrinter;
class QWidget;

namespace platform::ui {

enum class Icon { None, Information, Warning, Error, Question };

// What a window asked: the kind of dialog, its caption, text and icon.
struct Asked {
    QString kind; // "message", "yesno", "openfile", "openfiles", "savefile", "folder", "colour",
                  // "input", "print"
    QString caption;
    QString text;
    Icon icon = Icon::None;
    QString folder;   // where a file or folder dialog opens
    int lastPage = 0; // the last page a print dialog lets the user choose
};

// Answers the modal questions in tests, in order, and records every dialog.
// Messages take no answer; a question with no answer left is answered as
// cancelled (No, no file, no text). A print dialog answered with a list of
// two page numbers is accepted with that range of pages chosen.
class ScriptedResponder {
public:
    ScriptedResponder& answer(const QVariant& value) {
        m_answers << value;
        return *this;
    }
    QList<Asked> asked;

    QVariant next() { return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst(); }
    int pending() const { return int(m_answers.size()); }

private:
    QList<QVariant> m_answers;
};

// The one service every window calls for a modal question or message.
class Dialogs {
public:
    static inline const QString kCaption = QStringLiteral("系统提示");

    static void message(QWidget* parent, const QString& text, Icon icon = Icon::Warning,
                        const QString& caption = kCaption);
    // Yes/No; `defaultYes` picks the default button.
    static bool askYesNo(QWidget* parent, const QString& text, bool defaultYes = true,
                         const QString& caption = kCaption, Icon icon = Icon::Question);
    // File and folder dialogs open in the folder last chosen in a dialog of
    // the same caption while the program runs, else in the user's documents
    // folder (the home folder when there is none), never in the program's.
    static QString openFile(QWidget* parent, const QString& caption, const QString& filter = {});
    static QStringList openFiles(QWidget* parent, const QString& caption,
                                 const QString& filter = {});
    // `name` is the file name proposed in the start folder.
    static QString saveFile(QWidget* parent, const QString& caption, const QString& name = {},
                            const QString& filter = {});
    static QString folder(QWidget* parent, const QString& caption);
    static std::optional<QColor> colour(QWidget* parent, const QColor& initial);
    // An input box; `masked` hides what is typed. No value on cancel.
    static std::optional<QString> input(QWidget* parent, const QString& caption,
                                        const QString& label, const QString& text = {},
                                        bool masked = false);
    // The print dialog over `printer`; false when cancelled. With `lastPage`
    // the user may choose a range of pages from 1 to it.
    static bool print(QWidget* parent, QPrinter* printer, const QString& caption, int lastPage = 0);

    // While the desktop session ends nobody is there to answer: no dialog is
    // shown, a message goes to the standard error, which the session logs,
    // and every question counts as cancelled (No, no file, no text).
    static void setUnattended(bool unattended);

    // Tests install a responder; nullptr restores the real dialogs. Either
    // forgets the folders chosen before, so each test starts from the default.
    static void setResponder(ScriptedResponder* responder);
    static ScriptedResponder* responder();
};

} // namespace platform::ui
