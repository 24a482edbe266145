/*
 * Tests PreparedCommand against a table t that SetUp creates before every test. One prepared
 * statement is run again and again with different positional values. A key clash must not spoil
 * the calls after it. Building a command from two statements, or on a connection that was never
 * opened, throws. Results are read back through Connection::scalar.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/prepared_command.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class PreparedCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data file opens the connection before any statement runs on it.
        file.open(c);
        c.execute("create table t ([k] nvarchar(10) primary key, [v] text, [d] datetime)");
    }
    DataFile file;
    Connection c;
};

} // namespace

TEST_F(PreparedCommandTest, RunsOnceForEverySetOfValues) {
    PreparedCommand insert(c, "insert into t (k,v,d) values (?,?,#2024-05-15#)");
    // The quoted text is bound as a value, so it is stored as written. The date literal in the SQL
    // fills d for every row.
    insert.execute({"甲", "' or '1'='1"});
    // A null QVariant binds as NULL, which the check below shows as 空 through ifnull.
    insert.execute({"乙", QVariant()});
    EXPECT_EQ(c.scalar("select group_concat(k||'='||ifnull(v,'空')||'@'||d,';') from t").toString(),
              u"甲=' or '1'='1@2024-05-15;乙=空@2024-05-15");
}

TEST_F(PreparedCommandTest, AFailureLeavesItReadyForTheNextValues) {
    PreparedCommand insert(c, "insert into t (k,v) values (?,?)");
    insert.execute({"甲", "一"});
    // Key 甲 is already there, so this call throws. The next call still inserts 乙, giving a count
    // of 2.
    EXPECT_THROW(insert.execute({"甲", "二"}), Error);
    insert.execute({"乙", "三"});
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 2);
}

TEST_F(PreparedCommandTest, RefusesASecondStatementAndAClosedConnection) {
    EXPECT_THROW(PreparedCommand(c, "insert into t (k) values ('x'); delete from t"), Error);
    Connection closed;
    EXPECT_THROW(PreparedCommand(closed, "delete from t"), Error);
}
