/*
 * Checks the CnDate functions against fixed examples and against sweeps over every day of their
 * tables, which cover 1901 to 2050; dates outside that range give 0 or an empty text.
 * LunarMonthDay codes a lunar date as month times 100 plus day, negative in a leap month, and the
 * text functions render those parts. SolarTermIndex gives 1 to 24 on a term day, counted from 小寒
 * in January, and 25 on any other day.
 */
#include "controls/cn_date.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace controls::CnDate;

namespace {

struct LunarCase {
    QDate date;
    int monthDay;
    const char* monthText;
    const char* dayText;
};

class LunarMonthDayCases : public ::testing::TestWithParam<LunarCase> {};

TEST_P(LunarMonthDayCases, GivesMonthDayAndTexts) {
    const LunarCase& c = GetParam();
    EXPECT_EQ(LunarMonthDay(c.date), c.monthDay);
    EXPECT_EQ(LunarMonthText(c.date), QString::fromUtf8(c.monthText));
    EXPECT_EQ(LunarDayText(c.date), QString::fromUtf8(c.dayText));
}

INSTANTIATE_TEST_SUITE_P(Examples, LunarMonthDayCases,
                         ::testing::Values(LunarCase{QDate(1901, 1, 1), 1111, "冬月", "十一"},
                                           LunarCase{QDate(1901, 2, 19), 101, "正月", "初一"},
                                           LunarCase{QDate(2023, 3, 21), 230, "二月", "三十"},
                                           LunarCase{QDate(2023, 3, 22), -201, "闰二", "初一"},
                                           LunarCase{QDate(2023, 4, 20), 301, "三月", "初一"},
                                           LunarCase{QDate(2033, 12, 22), -1101, "闰冬", "初一"},
                                           LunarCase{QDate(2034, 1, 1), -1111, "闰冬", "十一"},
                                           LunarCase{QDate(2034, 1, 20), 1201, "腊月", "初一"},
                                           LunarCase{QDate(2024, 2, 10), 101, "正月", "初一"},
                                           LunarCase{QDate(2024, 2, 9), 1230, "腊月", "三十"},
                                           LunarCase{QDate(2025, 1, 28), 1229, "腊月", "廿九"},
                                           LunarCase{QDate(2050, 12, 31), 1118, "冬月", "十八"},
                                           LunarCase{QDate(1900, 12, 31), 0, "", ""},
                                           LunarCase{QDate(2051, 1, 1), 0, "", ""}));

TEST(CnDate, DayOfYearCountsLeapFebruary) {
    EXPECT_EQ(DayOfYear(QDate(2024, 1, 1)), 1);
    // A leap February pushes March 1 to day 61; 1900, a century year not divisible by 400, is no
    // leap year.
    EXPECT_EQ(DayOfYear(QDate(2024, 3, 1)), 61);
    EXPECT_EQ(DayOfYear(QDate(2023, 3, 1)), 60);
    EXPECT_EQ(DayOfYear(QDate(2024, 12, 31)), 366);
    EXPECT_EQ(DayOfYear(QDate(1900, 3, 1)), 60);
}

struct TermCase {
    QDate date;
    int index;
    const char* text;
};

class SolarTermCases : public ::testing::TestWithParam<TermCase> {};

TEST_P(SolarTermCases, GivesIndexAndText) {
    const TermCase& c = GetParam();
    // A term day's text is 今日 plus the term's name; any other day in range gives index 25 and an
    // empty text.
    EXPECT_EQ(SolarTermIndex(c.date), c.index);
    EXPECT_EQ(SolarTermText(c.date), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Days, SolarTermCases,
    ::testing::Values(
        TermCase{QDate(1901, 1, 6), 1, "今日小寒"}, TermCase{QDate(1901, 1, 21), 2, "今日大寒"},
        TermCase{QDate(1901, 2, 4), 3, "今日立春"}, TermCase{QDate(1901, 2, 19), 4, "今日雨水"},
        TermCase{QDate(2024, 2, 4), 3, "今日立春"}, TermCase{QDate(2024, 12, 21), 24, "今日冬至"},
        TermCase{QDate(2024, 12, 20), 25, ""}, TermCase{QDate(2024, 6, 15), 25, ""},
        TermCase{QDate(2050, 9, 7), 17, "今日白露"}, TermCase{QDate(2050, 9, 8), 25, ""},
        TermCase{QDate(2050, 9, 23), 18, "今日秋分"}, TermCase{QDate(1900, 12, 22), 0, ""},
        TermCase{QDate(2051, 1, 5), 0, ""}));

TEST(CnDate, FifteenthIsNeverASolarTermDay) {
    for (int year = 1901; year <= 2050; ++year)
        for (int month = 1; month <= 12; ++month)
            ASSERT_EQ(SolarTermIndex(QDate(year, month, 15)), 25) << year << "-" << month;
}

TEST(CnDate, EveryMonthHasTwoSolarTermsInItsHalves) {
    // Month m must hold term 2m-1 exactly once and term 2m exactly once, so January holds 1 and 2
    // and December holds 23 and 24.
    for (int year = 1901; year <= 2050; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int first = 0, second = 0;
            const QDate start(year, month, 1);
            for (int d = 1; d <= start.daysInMonth(); ++d) {
                const int index = SolarTermIndex(QDate(year, month, d));
                // Each comparison adds as 0 or 1, counting the days that carry each of the two
                // terms.
                first += index == 2 * month - 1;
                second += index == 2 * month;
            }
            ASSERT_EQ(first, 1) << year << "-" << month;
            ASSERT_EQ(second, 1) << year << "-" << month;
        }
    }
}

TEST(CnDate, GanZhiYearNamesTheGregorianYear) {
    // The year name comes from the Gregorian year number alone, for 1901 to 2050; 1900 and 2051
    // give an empty text.
    EXPECT_EQ(GanZhiYearText(2024), QStringLiteral("甲辰【龙】年"));
    EXPECT_EQ(GanZhiYearText(2023), QStringLiteral("癸卯【兔】年"));
    EXPECT_EQ(GanZhiYearText(1901), QStringLiteral("辛丑【牛】年"));
    EXPECT_EQ(GanZhiYearText(2050), QStringLiteral("庚午【马】年"));
    EXPECT_EQ(GanZhiYearText(1900), QString());
    EXPECT_EQ(GanZhiYearText(2051), QString());
}

struct SignCase {
    int month, day;
    const char* sign;
};

class ConstellationCases : public ::testing::TestWithParam<SignCase> {};

TEST_P(ConstellationCases, NamesTheSign) {
    const SignCase& c = GetParam();
    EXPECT_EQ(ConstellationText(QDate(2023, c.month, c.day)), QString::fromUtf8(c.sign));
}

INSTANTIATE_TEST_SUITE_P(Borders, ConstellationCases,
                         ::testing::Values(SignCase{1, 1, "魔羯座"}, SignCase{1, 20, "魔羯座"},
                                           SignCase{1, 21, "宝瓶座"}, SignCase{2, 19, "宝瓶座"},
                                           SignCase{2, 20, "双鱼座"}, SignCase{3, 20, "双鱼座"},
                                           SignCase{3, 21, "白羊座"}, SignCase{4, 20, "白羊座"},
                                           SignCase{4, 21, "金牛座"}, SignCase{5, 22, "双子座"},
                                           SignCase{6, 22, "巨蟹座"}, SignCase{7, 23, "狮子座"},
                                           SignCase{8, 24, "室女座"}, SignCase{9, 23, "室女座"},
                                           SignCase{9, 24, "天秤座"}, SignCase{10, 24, "天蝎座"},
                                           SignCase{11, 23, "射手座"}, SignCase{12, 21, "射手座"},
                                           SignCase{12, 22, "魔羯座"}, SignCase{12, 31, "魔羯座"}));

TEST(CnDate, ConstellationCoversEveryDayOfALeapYear) {
    // Every day of 2024, 02-29 included, gets some sign.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        ASSERT_FALSE(ConstellationText(d).isEmpty()) << d.toString().toStdString();
}

struct WeekCase {
    QDate date;
    const char* text;
};

class WeekNumberCases : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekNumberCases, CountsSundayWeeks) {
    EXPECT_EQ(WeekNumberText(GetParam().date), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Days, WeekNumberCases,
    ::testing::Values(WeekCase{QDate(2024, 1, 1), "第1周"}, WeekCase{QDate(2024, 1, 6), "第1周"},
                      WeekCase{QDate(2024, 1, 7), "第2周"}, WeekCase{QDate(2024, 2, 10), "第6周"},
                      WeekCase{QDate(2024, 12, 31), "第53周"}, WeekCase{QDate(2023, 1, 1), "第1周"},
                      // 2000 is a leap year that begins on a Saturday.
                      WeekCase{QDate(2000, 1, 1), "第1周"}, WeekCase{QDate(2000, 1, 2), "第2周"},
                      WeekCase{QDate(2000, 12, 31), "第54周"}));

TEST(CnDate, WeekdayTextIsTheChineseLongName) {
    EXPECT_EQ(WeekdayText(QDate(2024, 2, 10)), QStringLiteral("星期六"));
    EXPECT_EQ(WeekdayText(QDate(2024, 2, 11)), QStringLiteral("星期日"));
    EXPECT_EQ(WeekdayText(QDate(2024, 2, 12)), QStringLiteral("星期一"));
}

// Walks every day of the tables: a lunar day follows its predecessor, a new
// month begins only after day 29 or 30, and the month numbers step in order.
TEST(CnDate, ConsecutiveDaysGiveConsecutiveLunarDays) {
    // The walk starts from the first covered day and compares each day with the one before.
    int previous = LunarMonthDay(QDate(1901, 1, 1));
    int springFestivals = 0;
    for (QDate d(1901, 1, 2); d.year() <= 2050; d = d.addDays(1)) {
        const int current = LunarMonthDay(d);
        // The code is split apart: abs() % 100 is the day, abs() / 100 is the month, and the sign
        // marks a leap month.
        const int prevDay = std::abs(previous) % 100;
        const int prevMonth = std::abs(previous) / 100;
        const int day = std::abs(current) % 100;
        const int month = std::abs(current) / 100;
        const std::string at = d.toString(Qt::ISODate).toStdString();
        if (day == prevDay + 1) {
            // Within a month the quotient, sign included, must not change, so a leap month and a
            // common month of the same number are never mixed: -201 / 100 is -2, while 201 / 100
            // is 2.
            ASSERT_EQ(current / 100, previous / 100) << at;
        } else {
            ASSERT_EQ(day, 1) << at;
            ASSERT_TRUE(prevDay == 29 || prevDay == 30) << at;
            if (current < 0)
                ASSERT_EQ(month, prevMonth) << at; // a leap month repeats its number
            else
                ASSERT_EQ(month, prevMonth % 12 + 1) << at;
        }
        ASSERT_GE(month, 1) << at;
        ASSERT_LE(month, 12) << at;
        // 101 is 正月初一, and the day before it must show 腊月.
        if (current == 101) {
            ++springFestivals;
            ASSERT_EQ(LunarMonthText(d.addDays(-1)), QStringLiteral("腊月")) << at;
        }
        previous = current;
    }
    // There is one Spring Festival for each of the 150 years from 1901 to 2050.
    EXPECT_EQ(springFestivals, 150);
}

// Months begin on the new moon's day in China Standard Time, also in the
// years before 1929 when the calendars printed then used Beijing's local time
// (the new moon of 1916-02-04 came 5 minutes after midnight).
TEST(CnDate, SpringFestivalDates) {
    for (const QDate& d :
         {QDate(1916, 2, 4), QDate(1901, 2, 19), QDate(1949, 1, 29), QDate(2000, 2, 5),
          QDate(2024, 2, 10), QDate(2025, 1, 29), QDate(2050, 1, 23)})
        EXPECT_EQ(LunarMonthDay(d), 101) << d.toString(Qt::ISODate).toStdString();
}

} // namespace
