/*
 * Passes a target to the desktop shell and turns both of its failure paths into messages: no
 * program found right away, and a program that fails later through a callback.
 */
#include "core/desktop_open.h"

#include "platform/shell.h"
#include "platform/ui/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace core {

namespace {

const QString kNoProgram = QStringLiteral("此桌面上没有能打开“%1”的程序。");
const QString kProgramFailed = QStringLiteral("程序“%1”未能打开“%2”。");

} // namespace

void openOnDesktop(QWidget& window, const QUrl& target, const QString& shown) {
    // The program found may fail later, after this has returned.
    const auto programFailed = [guarded = QPointer<QWidget>(&window),
                                shown](const QString& program) {
        if (guarded)
            platform::ui::Dialogs::message(guarded, kProgramFailed.arg(program, shown));
    };
    // Shell::open returning false means no program was found, so the message goes out now.
    if (!platform::Shell::open(target, programFailed))
        platform::ui::Dialogs::message(&window, kNoProgram.arg(shown));
}

} // namespace core
