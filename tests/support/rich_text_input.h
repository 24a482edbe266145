#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Chinese text arrives as an input method commits it.
void commitText(QWidget* widget, const QString& text);
// Copies the program's template "stencil.kvx" into the program folder.
bool installStencil(const QString& programFolder);
// A body in the editor's native format holding `text`.
QByteArray nativeBody(const QString& text);
