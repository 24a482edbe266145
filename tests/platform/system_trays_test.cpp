/*
 * Tests how tray watcher entries become bus connection names, and that no tray is reported as
 * running without a session bus.
 */
#include "platform/system_trays.h"

#include <gtest/gtest.h>

using platform::notifierItemBusNames;

namespace {

TEST(SystemTraysTest, AWatchersItemsNameTheirBusConnections) {
    struct Case {
        const char* what;
        QStringList entries;
        QStringList names;
    };
    // Trace: each entry keeps the part before its first '/', and a connection named twice appears
    // once. An entry with nothing before the path, or an empty one, yields no name.
    const Case cases[] = {
        {"unique names alone", {":1.7", ":1.9"}, {":1.7", ":1.9"}},
        {"a name with the item's path",
         {":1.7/StatusNotifierItem", "org.kde.StatusNotifierItem-42-1/StatusNotifierItem"},
         {":1.7", "org.kde.StatusNotifierItem-42-1"}},
        {"one connection with two items", {":1.7/甲", ":1.7/乙"}, {":1.7"}},
        {"a path without a name, and nothing", {"/StatusNotifierItem", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(notifierItemBusNames(c.entries), c.names);
    }
}

TEST(SystemTraysTest, WithoutADisplayOrASessionBusNoTrayRuns) {
    // The test only means something without a session bus, so a desktop that has one skips it.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "this desktop has a session bus";
    platform::SystemTrays trays;
    EXPECT_FALSE(trays.anyUp());
    EXPECT_FALSE(trays.showOurIcon());
}

} // namespace
