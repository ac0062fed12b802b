#pragma once
#include <QDateTime>
#include <QString>

// A number with the pattern "0.00": two decimals, halves rounded away from zero on the number
// as written in decimal (2.675 gives "2.68"), no sign on a value that rounds to zero.
QString FormatFixed2(double value);

// A date as "yyyy-mm-dd" (year, month, day); "" for a null date.
QString FormatDateYmd(const QDateTime &when);
