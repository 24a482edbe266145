#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace records {

// A refused edit: the message under the caption "操作失败！" with the error icon.
void showRefusal(QWidget* parent, const QString& text);
// A refused command: the message under "系统提示" with the error icon.
void showFailure(QWidget* parent, const QString& text);

// Runs `action` when `widget` is clicked (a label that acts as a link).
void whenClicked(QWidget* widget, std::function<void()> action);
// Runs `action` when `widget` is double-clicked.
void whenDoubleClicked(QWidget* widget, std::function<void()> action);

} // namespace records
