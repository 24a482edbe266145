#pragma once

#include <QAccessible>
#include <QHash>

namespace controls {

// A part a control draws itself (a tab, a cell): no object or children of its
// own; its control's interface owns it.
class AccessiblePart : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* owner = parent();
        return owner ? owner->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The interfaces of a control's parts: made on first request, registered so
// that the bus keeps one id per part, and dropped with the control's own
// interface. A part that has gone (its interface no longer valid) is made
// afresh.
template <class Key> class AccessibleParts {
public:
    AccessibleParts() = default;
    AccessibleParts(const AccessibleParts&) = delete;
    AccessibleParts& operator=(const AccessibleParts&) = delete;
    ~AccessibleParts() {
        for (QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    template <class Make> QAccessibleInterface* get(const Key& key, Make&& make) {
        if (const auto found = m_ids.constFind(key); found != m_ids.constEnd()) {
            QAccessibleInterface* known = QAccessible::accessibleInterface(*found);
            if (known && known->isValid())
                return known;
            QAccessible::deleteAccessibleInterface(*found);
        }
        QAccessibleInterface* made = make();
        m_ids.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    QHash<Key, QAccessible::Id> m_ids;
};

} // namespace controls
