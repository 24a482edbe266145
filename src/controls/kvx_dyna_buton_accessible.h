#pragma once

#include <QAccessibleWidget>

namespace controls {

class TKvxDynaButon;

// A sound button as a push button named by its hint; a grouped button can
// stay down and so is checkable.
class KvxDynaButonAccessible : public QAccessibleWidget {
public:
    explicit KvxDynaButonAccessible(TKvxDynaButon* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TKvxDynaButon* button() const;
};

} // namespace controls
