#include "core/registry_strings.h"
#include "platform/registry.h"
#include "support/main_window_fixture.h"
#include "support/qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

using core::ReadRegistryString;
using core::WriteRegistryString;

namespace {

using RegistryStringsTest = ProgramFolderFixture;

const QString kKey = QStringLiteral("software\\Tesmora");

TEST_F(RegistryStringsTest, AMissingKeyOrValueReadsEmpty) {
    EXPECT_EQ(ReadRegistryString(QStringLiteral("software\\没有"), QStringLiteral("MinLock")),
              QString());
    ASSERT_TRUE(WriteRegistryString(kKey, QStringLiteral("Other"), QStringLiteral("yes")));
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
}

TEST_F(RegistryStringsTest, AWrittenValueReadsBackUnderItsNewKey) {
    const QString key = QStringLiteral("software\\岚舟\\新键");
    const QString text = QStringLiteral("值 ' or '1'='1;=\\[x]");
    EXPECT_FALSE(platform::Registry::valueExists(key, QStringLiteral("名称")));
    EXPECT_TRUE(WriteRegistryString(key, QStringLiteral("名称"), text));
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("名称")), text);
    EXPECT_TRUE(WriteRegistryString(key, QStringLiteral("名称"), QString()));
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("名称")), QString());
}

TEST_F(RegistryStringsTest, ARegistryThatCannotBeWrittenSaysSo) {
    // Its folder is a file.
    const QString blocker = file.folder() + QStringLiteral("/占位");
    QFile placeholder(blocker);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    platform::Registry::setFile(blocker + QStringLiteral("/registry.ini"));
    EXPECT_FALSE(WriteRegistryString(kKey, QStringLiteral("MinLock"), QStringLiteral("yes")));
    EXPECT_EQ(ReadRegistryString(kKey, QStringLiteral("MinLock")), QString());
}

} // namespace
