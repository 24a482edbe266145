#include "records/editor_messages.h"

#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QWidget>

namespace records {

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget), m_action(std::move(action)) {
        widget->installEventFilter(this);
        widget->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            m_action();
        return false;
    }

private:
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
    new ClickFilter(widget, std::move(action));
}

} // namespace records
