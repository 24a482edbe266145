#include "platform/widgets/shift_f10_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform::widgets {

namespace {

class ShiftF10Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier || !widget ||
            !widget->isEnabled())
            return false;
        // At the caret or the current item of the widget with the focus, as
        // the toolkit puts the Menu key's request; else at its middle.
        const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint pos = caret.isValid() ? caret.center() : widget->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, widget->mapToGlobal(pos),
                                  key->modifiers());
        QCoreApplication::sendEvent(widget, &request);
        return true;
    }
};

} // namespace

void openContextMenusWithShiftF10() {
    static QPointer<ShiftF10Filter> filter;
    if (filter || !qApp)
        return;
    filter = new ShiftF10Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform::widgets
