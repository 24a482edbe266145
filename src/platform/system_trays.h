#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace platform {

// The notification areas a desktop may run, and whether one shows this
// program's icon: a StatusNotifierItem host on the session bus, or an
// XEmbed tray on the X display.
//
// The toolkit picks its icon's protocol once a run, when the first icon
// is built (or the toolkit is first asked whether there is a tray), by
// what is up at that moment; an icon built while no tray runs can never
// reach a notifier host that starts later. So the icon is built only once
// a tray is up, and nothing here asks the toolkit about trays.
class SystemTrays : public QObject {
    Q_OBJECT
public:
    explicit SystemTrays(QObject* parent = nullptr);
    ~SystemTrays() override;

    // A tray runs that could take an icon.
    bool anyUp() const;
    // A running tray shows an icon of this program.
    bool showOurIcon() const;

signals:
    // A tray started, or a notifier host registered with its watcher.
    void trayStarted();

private slots:
    void notifierHostRegistered();

private:
    bool notifierUp() const;
    bool notifierShowsOurIcon() const;

    class Display;
    std::unique_ptr<Display> m_display;
};

// The bus names in a watcher's list of items: an entry is a bus name,
// alone or followed by the item's object path.
QStringList notifierItemBusNames(const QStringList& entries);

} // namespace platform
