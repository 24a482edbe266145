/*
 * Tells whether a desktop notification area runs, and whether one shows this process's icon, over
 * two routes. The first is a StatusNotifierWatcher on the session bus, read through its Properties
 * interface with a short timeout. The second, when the application runs on X11 with a live
 * connection, is an XEmbed tray found through the screen's tray selection. The constructor builds
 * the X-side Display, which filters native events for tray MANAGER announcements, and watches the
 * bus for the watcher's registration and its host signal; all three sources end in trayStarted.
 * Both queries are asked afresh on every call and nothing is cached.
 */
#include "platform/system_trays.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

// Used as the bus service name, as the interface named in Properties.Get and as the interface of
// the host signal.
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that hangs must not hold the window for the bus's 25 s.
constexpr int kBusTimeoutMs = 2000;

// One blocking Properties.Get call. An error reply, a timeout or an empty argument list gives an
// invalid QVariant, which the callers' toBool and toStringList read as false or empty. Otherwise
// the first argument is a QDBusVariant whose wrapped value is returned.
QVariant watcherProperty(const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // Get takes the interface name first, then the property name.
    get << kWatcher << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

// Interns `name` synchronously, creating the atom if the server lacks it; a failed request gives
// XCB_ATOM_NONE. xcb allocates the reply with malloc, so it is freed here, and freeing a null
// reply does nothing.
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The toolkit's own XEmbed icon is a window of this name; embedded, a tray
// has taken it from the root window.
const QString kToolkitTrayWindow = QStringLiteral("QSystemTrayIconSys");

} // namespace

// The X side: the selection an XEmbed tray holds, and the MANAGER message a
// tray sends to the root window when it starts.
class SystemTrays::Display : public QAbstractNativeEventFilter {
public:
    // Finds the root window and tray selection of the screen named in DISPLAY; if DISPLAY cannot
    // be parsed, screen 0 is used. Example: ":0.1" gives screen 1 and the selection
    // "_NET_SYSTEM_TRAY_S1".
    Display(SystemTrays& trays, xcb_connection_t* connection)
        : m_trays(trays), m_connection(connection) {
        char* host = nullptr;
        int displayNumber = 0;
        int screenNumber = 0;
        if (!xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber))
            screenNumber = 0;
        std::free(host);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // The walk stops on the last screen listed, so it never steps past the end of the setup's
        // screens.
        for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
        m_selection =
            internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
        m_manager = internAtom(connection, "MANAGER");
        // The root and both atoms must be set before events are requested and before the filter
        // starts matching against them.
        hearRootAnnouncements();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Display() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    // A tray is up while some window owns the selection; a failed request counts as no tray.
    bool trayUp() const {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

    // Widgets not yet created natively are skipped, so that winId() does not create a window here.
    // An icon window that is a direct child of the root is not embedded; a tray reparents it into
    // a window of its own, and one such window is enough.
    bool showsOurIcon() const {
        if (!trayUp())
            return false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != kToolkitTrayWindow ||
                !window->testAttribute(Qt::WA_WState_Created))
                continue;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
                m_connection, xcb_query_tree(m_connection, xcb_window_t(window->winId())), nullptr);
            const bool embedded = tree && tree->parent != tree->root;
            std::free(tree);
            if (embedded)
                return true;
        }
        return false;
    }

    // Always returns false, so the toolkit still handles every event it sees.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks events delivered by SendEvent, which is how a tray's announcement
        // arrives, so it is masked off before the type is compared.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* announcement = static_cast<const xcb_client_message_event_t*>(message);
        // Only a 32-bit MANAGER message on this screen's root whose second field names this
        // screen's tray selection counts.
        if (announcement->window == m_root && announcement->type == m_manager &&
            announcement->format == 32 && announcement->data.data32[1] == m_selection)
            // Told once the toolkit has seen the new tray too.
            QMetaObject::invokeMethod(&m_trays, &SystemTrays::trayStarted, Qt::QueuedConnection);
        return false;
    }

private:
    // A tray announces itself to those who listen to the root window's
    // structure; the toolkit's own choice of events there is kept.
    void hearRootAnnouncements() {
        // your_event_mask is this client's own mask on the root window; OR-ing keeps the events
        // already asked for. If the attributes cannot be read, nothing is changed and no
        // announcement will arrive.
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr);
        if (!attributes)
            return;
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::free(attributes);
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // Flushing sends the request now rather than whenever the toolkit next flushes.
        xcb_flush(m_connection);
    }

    SystemTrays& m_trays;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
};

SystemTrays::SystemTrays(QObject* parent) : QObject(parent) {
    // The offscreen platform answers as X11 too, without a connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        m_display = std::make_unique<Display>(*this, x11->connection());
    // Without a session bus only the X side can report trays.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher =
        new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &SystemTrays::trayStarted);
    // A watcher may come up before the panel that shows its items.
    bus.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered"),
                this, SLOT(notifierHostRegistered()));
}

SystemTrays::~SystemTrays() = default;

void SystemTrays::notifierHostRegistered() {
    emit trayStarted();
}

// The notifier route is asked first; the X side is asked only if it says no, and counts as no tray
// when there is no X connection.
bool SystemTrays::anyUp() const {
    return notifierUp() || (m_display && m_display->trayUp());
}

bool SystemTrays::showOurIcon() const {
    return notifierShowsOurIcon() || (m_display && m_display->showsOurIcon());
}

// As the toolkit asks before it builds its icon for a notifier host.
bool SystemTrays::notifierUp() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Both must hold: a watcher with no host registered shows nothing.
    return bus.isConnected() && bus.interface()->isServiceRegistered(kWatcher) &&
           watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered")).toBool();
}

// An item counts as ours when the process that owns its bus name has this process's id.
bool SystemTrays::notifierShowsOurIcon() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcher))
        return false;
    const QStringList items =
        watcherProperty(QStringLiteral("RegisteredStatusNotifierItems")).toStringList();
    // The toolkit registers each icon from a bus connection of its own.
    const qint64 us = QCoreApplication::applicationPid();
    for (const QString& name : notifierItemBusNames(items)) {
        // A name whose owner has already left gives an invalid reply and is skipped.
        const QDBusReply<uint> pid = bus.interface()->servicePid(name);
        if (pid.isValid() && qint64(pid.value()) == us)
            return true;
    }
    return false;
}

// Keeps the text before the first '/', drops empty names, such as those of entries that begin with
// '/', and keeps each name once, in first-seen order. Example: ":1.42/StatusNotifierItem" and
// ":1.42" both give the single name ":1.42".
QStringList notifierItemBusNames(const QStringList& entries) {
    QStringList names;
    for (const QString& entry : entries) {
        const QString name = entry.section(QLatin1Char('/'), 0, 0);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

} // namespace platform
