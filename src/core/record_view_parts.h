#pragma once

#include "core/record_view.h"

// The pieces every area's record views are built from, and each area's view.

namespace core::record_views {

// Sunday = 1 .. Saturday = 7.
inline int weekday(const QDate& d) {
    return d.dayOfWeek() % 7 + 1;
}

inline QDate monthFirst(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}
inline QDate monthLast(const QDate& d) {
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QString yearOf(const QDate& d);
QString monthOf(const QDate& d);

inline bool hasManagerRole(const ViewContext& c) {
    return c.role == QLatin1String("A");
}
// The built-in administrator or the role letter.
bool adminOr(const ViewContext& c, const char* letter);

RecordView gridView(const QString& sql, RecordGrid grid);
RecordView calendarView(const QString& sql, const QColor& colour);
void addFormats(RecordView& v, std::initializer_list<const char*> fields, const QString& format);

RecordView planView(const ViewContext& c);
RecordView workView(const ViewContext& c);
RecordView staffView(const ViewContext& c);
RecordView moneyView(const ViewContext& c);
RecordView materialView(const ViewContext& c);
RecordView fileView(const ViewContext& c);
RecordView supportView(const ViewContext& c);

} // namespace core::record_views
