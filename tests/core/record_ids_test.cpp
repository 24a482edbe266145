/*
 * Checks the record id helpers: each call gives a fresh braced GUID in upper case, there are two
 * user-and-time formats, and freeTimeId steps forward one second at a time from a moment until
 * idAt yields an id that isTaken does not reject.
 */
#include "core/record_ids.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace core;

TEST(RecordIds, SharedRecordsGetABracedGuidEachTime) {
    const QString id = newRecordId();
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_NE(newRecordId(), id);
}

TEST(RecordIds, DocumentsAndNotesNameTheUserAndTheSecond) {
    const QDateTime when(QDate(2024, 5, 15), QTime(14, 30, 5));
    EXPECT_EQ(userTimeId("zhang", when), "zhang-2024-05-15 14-30-05");
    EXPECT_EQ(userTimeId("O'Neil 赵", when), "O'Neil 赵-2024-05-15 14-30-05");
}

TEST(RecordIds, ReviewsJoinTheUserAndTheTimeWithoutASeparator) {
    const QDateTime when(QDate(2024, 5, 15), QTime(9, 3, 7));
    EXPECT_EQ(reviewId("李四", when), "李四2024-05-15 09:03:07");
}

TEST(RecordIds, ATakenSecondGivesWayToTheNextFreeOne) {
    const QDateTime when(QDate(2024, 5, 15), QTime(23, 59, 58));
    const QStringList taken = {"李四2024-05-15 23:59:58", "李四2024-05-15 23:59:59"};
    // Both the start second and the next one are taken, so the search rolls over midnight into the
    // next day. Starting one second earlier, on a free second, returns that second unchanged.
    auto idAt = [](const QDateTime& at) { return reviewId("李四", at); };
    auto isTaken = [&taken](const QString& id) { return taken.contains(id); };
    EXPECT_EQ(freeTimeId(when, idAt, isTaken), "李四2024-05-16 00:00:00");
    EXPECT_EQ(freeTimeId(when.addSecs(-1), idAt, isTaken), "李四2024-05-15 23:59:57");
}
