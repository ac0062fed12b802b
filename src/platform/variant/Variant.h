#pragma once
#include <QDateTime>
#include <QVariant>
#include <QString>

// Conversions of field and host values, with the rules the library's callers expect:
// a null, or a text that is not a number, converted to a number raises an OrbaError;
// a null read as required text raises too. Use IfNull where a default is wanted.
namespace Variant {

bool IsNull(const QVariant &v);            // invalid or null QVariant
QVariant IfNull(const QVariant &v, const QVariant &defaultValue);

qint32 ToLong(const QVariant &v);          // rounds halves to even, like the host's own runtime
qint16 ToInteger(const QVariant &v);
double ToDouble(const QVariant &v);
bool ToBool(const QVariant &v);            // numbers: non-zero; texts "True"/"False" or numbers
QString ToText(const QVariant &v);         // null raises
QString ToTextOrEmpty(const QVariant &v);  // null gives ""
QByteArray ToBytes(const QVariant &v);     // null gives empty

// A date and time: date values as they are; texts in ISO form ("2024-05-01 10:00:00", with "T"
// or a blank, seconds and time optional) or "yyyy/M/d [H:mm:ss]". Null raises; anything else is
// a type mismatch.
QDateTime ToDate(const QVariant &v);

// Leading number of a text ("12.1.3" gives 12.1, "abc" gives 0), as the host's Val() reads it.
double Val(const QString &text);

} // namespace Variant
