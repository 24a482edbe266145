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
