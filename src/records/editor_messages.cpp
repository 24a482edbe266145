/*
 * Shows the editors' error messages through the platform dialog, and attaches click actions to
 * widgets by means of an event filter.
 */
#include "records/editor_messages.h"

#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QWidget>

namespace records {

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, QEvent::Type click, std::function<void()> action)
        : QObject(widget), m_click(click), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_click)
            m_action();
        // Returning false lets the event still reach the widget. The action runs for a release or
        // double-click of any mouse button.
        return false;
    }

private:
    QEvent::Type m_click;
    std::function<void()> m_action;
};

} // namespace

void showRefusal(QWidget* parent, const QString& text) {
    platform::ui::Dialogs::message(parent, text, platform::ui::Icon::Error,
                                   QStringLiteral("操作失败！"));
}

void showFailure(QWidget* parent, const QString& text) {
    platform::ui::Dialogs::message(parent, text, platform::ui::Icon::Error);
}

void whenClicked(QWidget* widget, std::function<void()> action) {
    // Only the single-click form sets the pointing cursor.
    widget->setCursor(Qt::PointingHandCursor);
    new ClickFilter(widget, QEvent::MouseButtonRelease, std::move(action));
}

void whenDoubleClicked(QWidget* widget, std::function<void()> action) {
    new ClickFilter(widget, QEvent::MouseButtonDblClick, std::move(action));
}

} // namespace records
