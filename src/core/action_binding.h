#pragma once

#include <QAction>

namespace core {

// Runs `handler` of `target` whenever `action` is triggered, for as long as
// `context` lives.
template <class Target>
void bindAction(QAction* action, QObject* context, Target* target, void (Target::*handler)()) {
    QObject::connect(action, &QAction::triggered, context,
                     [target, handler] { (target->*handler)(); });
}

} // namespace core
