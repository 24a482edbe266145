#pragma once

#include <QDate>
#include <QString>

// Chinese-calendar texts of a Gregorian date, read from the compiled-in
// tables for 1901 to 2050 (China Standard Time). Only the calendar date of
// an argument matters. Outside the tables the lunar routines give 0 or an
// empty text.
namespace controls::CnDate {

bool InLunarRange(int year);

int DayOfYear(const QDate& date);
// month * 100 + day, negated in a leap month; 0 outside 1901..2050.
int LunarMonthDay(const QDate& date);
QString GanZhiYearText(quint16 year);
QString LunarMonthText(const QDate& date);
QString LunarDayText(const QDate& date);
QString ConstellationText(const QDate& date);
// 1..24 on a solar-term day, 25 on any other day, 0 outside 1901..2050.
quint16 SolarTermIndex(const QDate& date);
QString SolarTermText(const QDate& date);
QString WeekdayText(const QDate& date);
QString WeekNumberText(const QDate& date);

// Sunday = 1 .. Saturday = 7.
int SundayFirstWeekday(const QDate& date);
// The program's locale name of a weekday given Sunday = 1 .. Saturday = 7.
QString WeekdayName(int sundayFirst, bool longName);

} // namespace controls::CnDate
