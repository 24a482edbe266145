/*
 * Keeps a table from widget class name to role, and a Qt factory that wraps a widget of a listed
 * class in a QAccessibleWidget carrying that role.
 */
#include "controls/accessible_role.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace controls {

namespace {

QHash<QString, QAccessible::Role>& roles() {
    static QHash<QString, QAccessible::Role> byClass;
    return byClass;
}

QAccessibleInterface* roleFactory(const QString& className, QObject* object) {
    const auto found = roles().constFind(className);
    if (found == roles().cend() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), *found);
}

} // namespace

void registerAccessibleRole(const QMetaObject& widgetClass, QAccessible::Role role) {
    // The factory goes in on the first registration only; later registrations just add or replace
    // entries.
    if (roles().isEmpty())
        QAccessible::installFactory(roleFactory);
    roles().insert(QString::fromLatin1(widgetClass.className()), role);
}

} // namespace controls
