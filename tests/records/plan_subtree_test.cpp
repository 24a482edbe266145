/*
 * Checks the WHERE condition that records::CollectSubPlanIds builds for a plan id. Run against
 * my_plan, it must select that plan and every plan below it at any depth, end on parent loops, and
 * match a quoted id only as literal text. Each test seeds plans with plan() and reads the selected
 * ids with below().
 */
#include "core/bootstrap.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "records/plan_subtree.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class PlanSubtreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString role;
        // The database is opened and logged into before the data file opens its connection on it.
        ASSERT_TRUE(core::OpenDatabaseAndLogin(file.connectionString(), "tesmora", "581427", role));
        file.open(connection);
    }

    void plan(const QString& id, const QString& parent) {
        connection.execute("insert into my_plan (id,parentid,project) values (?,?,?)",
                           {id, parent, id});
    }

    QSet<QString> below(const QString& id) {
        platform::db::Query q(connection);
        q.setSql("select id from my_plan where " + records::CollectSubPlanIds(id));
        q.open();
        QSet<QString> ids;
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asString();
        return ids;
    }

    DataFile file;
    platform::db::Connection connection;
};

TEST_F(PlanSubtreeTest, APlanBringsEveryLevelBelowIt) {
    plan("甲", "01");
    plan("乙", "甲");
    plan("丙", "乙");
    plan("丁", "01");
    EXPECT_EQ(below("甲"), (QSet<QString>{"甲", "乙", "丙"}));
    // 01 has no row of its own, so only its descendants come back.
    EXPECT_EQ(below("01"), (QSet<QString>{"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(below("丙"), QSet<QString>{"丙"});
}

TEST_F(PlanSubtreeTest, ParentsInALoopEndAtThePlanAlreadyReached) {
    plan("甲", "乙");
    plan("乙", "甲");
    plan("丙", "乙");
    // Each plan in the loop is returned once, and the query still ends.
    EXPECT_EQ(below("甲"), (QSet<QString>{"甲", "乙", "丙"}));
}

TEST_F(PlanSubtreeTest, AQuotedKeyStaysText) {
    plan("甲", "01");
    plan("x' or '1'='1", "01");
    EXPECT_TRUE(below("' or '1'='1").isEmpty());
    EXPECT_EQ(below("x' or '1'='1"), QSet<QString>{"x' or '1'='1"});
}

} // namespace
