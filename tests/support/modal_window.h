#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the modal window of type `Window` from inside its modal loop,
// once the command about to run has shown it. A window that `act` leaves
// open is closed, as a failure, so that the test goes on.
template <class Window> void whenModal(std::function<void(Window&)> act) {
    QTimer::singleShot(0, qApp, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal " << Window::staticMetaObject.className();
            return;
        }
        act(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the modal window stayed open";
            window->close();
        }
    });
}
