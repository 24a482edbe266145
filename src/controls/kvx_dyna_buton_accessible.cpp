/*
 * Presents a sound button to assistive tools as a push button. Its name comes from the accessible
 * name, then the hint, then the bound action's icon text. The state shows a press in progress and,
 * for grouped buttons, whether the button stays down. The press action runs the button's own
 * click().
 */
#include "controls/kvx_dyna_buton_accessible.h"

#include "controls/kvx_dyna_buton.h"

#include <QAction>

namespace controls {

KvxDynaButonAccessible::KvxDynaButonAccessible(TKvxDynaButon* button)
    : QAccessibleWidget(button, QAccessible::Button) {
}

TKvxDynaButon* KvxDynaButonAccessible::button() const {
    // The constructor takes only a TKvxDynaButon, so the widget always has this type.
    return static_cast<TKvxDynaButon*>(widget());
}

// The face is a picture: the hint, else the bound action's text, says what
// the button does.
QString KvxDynaButonAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    QString name = button()->accessibleName();
    if (name.isEmpty())
        name = button()->toolTip();
    if (name.isEmpty() && button()->Action())
        name = button()->Action()->iconText();
    return name;
}

QAccessible::State KvxDynaButonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Pressed follows the frame on show, while checked follows the stored down state.
    state.pressed = button()->frameState() == TKvxDynaButon::Pressed;
    state.checkable = button()->GroupIndex() != 0;
    state.checked = state.checkable && button()->Down();
    return state;
}

QStringList KvxDynaButonAccessible::actionNames() const {
    QStringList names;
    // A disabled button offers no press, but the base actions are listed either way.
    if (button()->isEnabled())
        names << pressAction();
    return names << QAccessibleWidget::actionNames();
}

void KvxDynaButonAccessible::doAction(const QString& actionName) {
    // Going through click() runs everything a real left click would.
    if (actionName == pressAction() && button()->isEnabled())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace controls
