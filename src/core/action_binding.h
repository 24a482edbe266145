#pragma once

#include "core/error_report.h"

#include <QAction>
#include <QWidget>

namespace core {

// Runs `handler` of `target` whenever `action` is triggered, for as long as
// `window` lives; an engine or settings failure is reported over `window`.
template <class Target>
void bindAction(QAction* action, QWidget* window, Target* target, void (Target::*handler)()) {
    QObject::connect(action, &QAction::triggered, window, [window, target, handler] {
        reportErrors(window, [&] { (target->*handler)(); });
    });
}

// The same for a handler told what reached it: the action is the sender.
template <class Target>
void bindAction(QAction* action, QWidget* window, Target* target,
                void (Target::*handler)(QObject* sender)) {
    QObject::connect(action, &QAction::triggered, window, [action, window, target, handler] {
        reportErrors(window, [&] { (target->*handler)(action); });
    });
}

} // namespace core
