/*
 * Helpers for editor tests: they send committed input-method text to a widget, copy the stencil
 * file from the source tree into a program folder, and build a native-format body from plain text.
 */
#include "support/rich_text_input.h"

#include "platform/richtext/native_format.h"
#include "support/source_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTextDocument>
#include <QWidget>

void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

bool installStencil(const QString& programFolder) {
    const QString source = sourceFile(QStringLiteral("resources/stencil.kvx"));
    const QString target = programFolder + QStringLiteral("/stencil.kvx");
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    return QFile::copy(source, target);
}

QByteArray nativeBody(const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    return platform::richtext::NativeFormat::save(doc);
}
