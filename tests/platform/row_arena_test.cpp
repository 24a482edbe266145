/*
 * Checks that RowArena keeps the rows it is handed unchanged. Each value it stores must compare
 * equal to its source and keep the same QVariant type. Rows come either from a Statement that has
 * just stepped or from a vector of QVariants. The tests also cover repeated, empty and very long
 * texts over thousands of rows, and check that equals answers as QVariant's own == does.
 */
#include "platform/db/connection.h"
#include "platform/db/row_arena.h"
#include "platform/db/statement.h"
#include "support/data_file.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// gtest builds this fixture anew for every test, so each test gets its own DataFile and a
// Connection opened on it before the test body runs.
class RowArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection string must be set before open, because open works from the file's
        // connection string.
        c.setConnectionString(file.connectionString());
        c.open();
    }

    DataFile file;
    Connection c;
};

} // namespace

TEST_F(RowArenaTest, EveryEngineTypeReadsBackAsTheStatementGivesIt) {
    // Each column is a different kind of engine value. The last literal, -9007199254740993, is
    // -(2^53 + 1), which no double holds exactly, so the arena must keep it as an integer to
    // compare equal.
    Statement statement(c.handle(), "select 42, 2.5, '中文 O''Brien', '', null, x'00ff00', "
                                    "'' || null, -9007199254740993");
    ASSERT_TRUE(statement.step());
    // The arena is sized by column count and filled from the statement's current row. That is why
    // it follows a successful step.
    RowArena arena(statement.columnCount());
    // append returns the index of the stored row, which every later value, typeId and equals call
    // takes as its first argument.
    const int row = arena.append(statement);
    for (int i = 0; i < statement.columnCount(); ++i) {
        const QVariant expected = statement.value(i);
        const QVariant stored = arena.value(row, i);
        EXPECT_EQ(stored.typeId(), expected.typeId()) << i;
        EXPECT_EQ(stored, expected) << i;
        EXPECT_EQ(arena.typeId(row, i), expected.typeId()) << i;
        EXPECT_TRUE(arena.equals(row, i, expected)) << i;
    }
    EXPECT_FALSE(arena.value(row, 3).toString().isNull()) << "an empty text is not a null one";
    // Comparing with other values answers as QVariant's own comparison does.
    const QVariant probes[] = {QStringLiteral("中文 O'Brien"),
                               QStringLiteral("中文 O'Brie"),
                               QStringLiteral("42"),
                               qlonglong(42),
                               42.0,
                               QVariant()};
    // Every column is tried against every probe. These include a text one character short, a
    // number as text, an integer, a double and an invalid QVariant, so equals must agree with
    // QVariant == in both directions.
    for (int i = 0; i < statement.columnCount(); ++i)
        for (const QVariant& probe : probes)
            EXPECT_EQ(arena.equals(row, i, probe), arena.value(row, i) == probe)
                << i << " " << probe.toString().toStdString();
}

TEST_F(RowArenaTest, RepeatedTextsAndFullBlocksKeepEveryRowsOwnValues) {
    // Texts repeated down a column, unique ones, empty ones and some longer
    // than a text block, over many more cells than one block holds.
    c.execute("create table t ([k] integer, [a] nvarchar(50), [b] nvarchar(50), [c] longtext)");
    {
        Transaction t(c);
        // With 6000 rows, i % 3 == 0 makes 2000 empty texts in column b. The test i % 1000 == 5
        // gives six 70000-character texts in column c, at keys 5, 1005 and so on up to 5005.
        for (int i = 0; i < 6000; ++i)
            c.execute("insert into t values (?,?,?,?)",
                      {i, i % 7 < 4 ? QStringLiteral("餐饮") : QStringLiteral("' or '1'='1"),
                       i % 3 == 0 ? QString("") : QStringLiteral("唯一%1").arg(i),
                       i % 1000 == 5 ? QString(70000, QChar(u'长')) : QString::number(i % 2)});
        // Committing inside its own block makes every insert visible before the select below reads
        // the table.
        t.commit();
    }
    Statement statement(c.handle(), "select * from t order by k");
    RowArena arena(4);
    QVector<QVector<QVariant>> expected;
    QVector<int> rows;
    // Each row is appended while the statement sits on it, and the expected values are taken from
    // the same step, so row r of the arena is compared with row r of the query.
    while (statement.step()) {
        rows.append(arena.append(statement));
        expected.append(
            {statement.value(0), statement.value(1), statement.value(2), statement.value(3)});
    }
    ASSERT_EQ(rows.size(), 6000);
    for (int r = 0; r < rows.size(); ++r)
        ASSERT_EQ(arena.values(rows[r]), expected[r]) << r;
}

TEST_F(RowArenaTest, ValuesSetWhileEditingKeepTheirOwnTypes) {
    const QVector<QVariant> values = {
        QVariant(),          QVariant(qlonglong(7)), QVariant(1.25),
        QVariant(QString()), QStringLiteral("新值"), QVariant(true),
        QDate(2024, 2, 29),  QByteArray("\0\1", 2),  QVariant(int(3))};
    RowArena arena(int(values.size()));
    const int first = arena.append(values);
    // A vector of default QVariants makes a row whose every cell must read back as invalid, not as
    // an empty or zero value.
    const int second = arena.append(QVector<QVariant>(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(arena.value(first, i).typeId(), values[i].typeId()) << i;
        EXPECT_EQ(arena.value(first, i), values[i]) << i;
        EXPECT_EQ(arena.typeId(first, i), values[i].typeId()) << i;
        EXPECT_FALSE(arena.value(second, i).isValid()) << i;
    }
    // A null QString set directly stays null here, unlike the empty text from the statement
    // checked in the first test.
    EXPECT_TRUE(arena.value(first, 3).toString().isNull());
}
