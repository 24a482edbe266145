#pragma once

#include <QString>

namespace platform::sheets {

// Whether a number format code shows its number as a date or time: it holds
// a day, month, year, hour or second code outside quotes, brackets and
// escapes ("yyyy.mm.dd", "[$-804]yyyy年m月d日", "[h]:mm"; not "0.00" or
// "0\"d\"").
bool isDateFormat(const QString& code);

// Whether one of the spreadsheet's built-in number formats, told by its id,
// is a date or time format.
bool isBuiltInDateFormat(int id);

} // namespace platform::sheets
