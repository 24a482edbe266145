/*
 * Computes Chinese calendar texts for Gregorian dates: lunar month and day, gan-zhi year, solar
 * terms, zodiac sign, weekday and a Sunday-first week number. Lunar values and solar terms come
 * from per-year tables, and each lunar function gives an empty string or 0 outside kFirstTableYear
 * to kLastTableYear.
 */
#include "controls/cn_date.h"

#include "controls/lunar_tables.h"
#include "platform/locale.h"

#include <array>
#include <cstdlib>

namespace controls::CnDate {

namespace {

const std::array<const char*, 12> kLunarMonthNames = {"正", "二", "三", "四", "五", "六",
                                                      "七", "八", "九", "十", "冬", "腊"};

const std::array<const char*, 30> kLunarDayNames = {
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");

const std::array<const char*, 24> kSolarTermNames = {
    "今日小寒", "今日大寒", "今日立春", "今日雨水", "今日惊蛰", "今日春分", "今日清明", "今日谷雨",
    "今日立夏", "今日小满", "今日芒种", "今日夏至", "今日小暑", "今日大暑", "今日立秋", "今日处暑",
    "今日白露", "今日秋分", "今日寒露", "今日霜降", "今日立冬", "今日小雪", "今日大雪", "今日冬至"};

struct Sign {
    int firstDay; // month * 100 + day on which the sign begins
    const char* name;
};

// The sign before 01-21 is the one that begins on 12-22.
const std::array<Sign, 12> kSigns = {{{121, "宝瓶座"},
                                      {220, "双鱼座"},
                                      {321, "白羊座"},
                                      {421, "金牛座"},
                                      {522, "双子座"},
                                      {622, "巨蟹座"},
                                      {723, "狮子座"},
                                      {824, "室女座"},
                                      {924, "天秤座"},
                                      {1024, "天蝎座"},
                                      {1123, "射手座"},
                                      {1222, "魔羯座"}}};

} // namespace

bool InLunarRange(int year) {
    return year >= kFirstTableYear && year <= kLastTableYear;
}

int DayOfYear(const QDate& date) {
    return date.dayOfYear();
}

// Returns month * 100 + day, negated for a leap month (-405 is day 5 of leap month 4), or 0 out of
// range; LunarMonthText and LunarDayText read this form.
int LunarMonthDay(const QDate& date) {
    const int year = date.year();
    if (!InLunarRange(year))
        return 0;
    const std::uint8_t* entry = &LunarYearTable[4 * (year - kFirstTableYear)];
    // Four bytes per year: January 1's lunar day, with a high bit choosing month 12 or 11; a mask
    // whose bit 15 - k makes month k 30 days long instead of 29; and the leap month's number.
    const int startDay = entry[0] & 0x7F;
    const int lengths = entry[1] * 256 + entry[2];
    const int leap = entry[3];

    std::array<int, 15> length{};
    std::array<int, 16> number{};
    number[0] = (entry[0] & 0x80) ? 12 : 11;
    for (int k = 0; k < 15; ++k) {
        length[k] = (lengths >> (15 - k)) & 1 ? 30 : 29;
        // With leap 4 the numbers run 4, -4, 5: the leap repeat follows its month, numbering then
        // resumes, and 12 wraps to 1.
        if (leap == number[k])
            number[k + 1] = -leap;
        else
            number[k + 1] = std::abs(number[k]) % 12 + 1;
    }

    const int elapsed = DayOfYear(date) - 1;
    int month = 0;
    int day = 0;
    // With a start day of 20 in a 30-day month, January 1 to 11 are days 20 to 30, and January 12
    // (elapsed 11) is day 1 of the next month.
    if (elapsed <= length[0] - startDay) {
        day = startDay + elapsed;
        month = number[0];
        // A leap month that began in December of the year before.
        if (year > kFirstTableYear && LunarMonthDay(QDate(year - 1, 12, 31)) < 0)
            month = -month;
    } else {
        int acc = length[0] - startDay;
        int k = 1;
        while (k < 14 && elapsed > acc + length[k]) {
            acc += length[k];
            ++k;
        }
        month = number[k];
        day = elapsed - acc;
    }
    return month > 0 ? month * 100 + day : month * 100 - day;
}

QString GanZhiYearText(quint16 year) {
    if (!InLunarRange(year))
        return {};
    // 2024 gives n = 2020: stem index 0, branch and animal index 4.
    const int n = year - 4;
    return QString(kStems.at(n % 10)) + kBranches.at(n % 12) + QStringLiteral("【") +
           kAnimals.at(n % 12) + QStringLiteral("】年");
}

QString LunarMonthText(const QDate& date) {
    const int month = LunarMonthDay(date) / 100;
    if (month == 0)
        return {};
    if (month < 0)
        return QStringLiteral("闰") + QString::fromUtf8(kLunarMonthNames[-month - 1]);
    return QString::fromUtf8(kLunarMonthNames[month - 1]) + QStringLiteral("月");
}

QString LunarDayText(const QDate& date) {
    const int day = std::abs(LunarMonthDay(date)) % 100;
    if (day == 0)
        return {};
    return QString::fromUtf8(kLunarDayNames[day - 1]);
}

QString ConstellationText(const QDate& date) {
    const int monthDay = date.month() * 100 + date.day();
    const char* name = kSigns.back().name;
    // The last sign whose first day is not after the date wins: 1225 passes 1222 and ends on the
    // last sign.
    for (const Sign& sign : kSigns) {
        if (monthDay >= sign.firstDay)
            name = sign.name;
    }
    return QString::fromUtf8(name);
}

quint16 SolarTermIndex(const QDate& date) {
    if (!InLunarRange(date.year()))
        return 0;
    const std::uint8_t byte =
        SolarTermTable[12 * (date.year() - kFirstTableYear) + date.month() - 1];
    const int day = date.day();
    // Days before the 15th are checked against 15 minus the high nibble, the rest against 15 plus
    // the low nibble. A match after the 15th gives 2 * month, a match up to the 15th gives 2 *
    // month - 1, and no match gives 25.
    const int termDay = day < 15 ? 15 - (byte >> 4) : 15 + (byte & 0x0F);
    if (termDay != day)
        return 25;
    return quint16(day > 15 ? 2 * date.month() : 2 * date.month() - 1);
}

QString SolarTermText(const QDate& date) {
    const int index = SolarTermIndex(date);
    if (index < 1 || index > 24)
        return {};
    return QString::fromUtf8(kSolarTermNames[index - 1]);
}

int SundayFirstWeekday(const QDate& date) {
    // Qt's Monday 1 to Sunday 7 becomes Sunday 1, Monday 2 to Saturday 7; WeekdayName converts
    // back.
    return date.dayOfWeek() % 7 + 1;
}

QString WeekdayName(int sundayFirst, bool longName) {
    const int isoDay = sundayFirst == 1 ? 7 : sundayFirst - 1;
    return platform::programLocale().dayName(isoDay,
                                             longName ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString WeekdayText(const QDate& date) {
    return WeekdayName(SundayFirstWeekday(date), true);
}

QString WeekNumberText(const QDate& date) {
    const QDate newYear(date.year(), 1, 1);
    const int firstWeekday = SundayFirstWeekday(newYear);
    // Weeks start on Sunday and week 1 holds January 1. If January 1 is a Wednesday (4), Saturday
    // January 4 gives (3 + 3) / 7 + 1 = 1 and Sunday January 5 gives (4 + 3) / 7 + 1 = 2.
    const int week = (int(newYear.daysTo(date)) + firstWeekday - 1) / 7 + 1;
    return QStringLiteral("第%1周").arg(week);
}

} // namespace controls::CnDate
