#include "Variant.h"
#include "platform/error/OrbaError.h"
#include <QDateTime>
#include <cmath>
#include <limits>

namespace Variant {

bool IsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QVariant IfNull(const QVariant &v, const QVariant &defaultValue)
{
    return IsNull(v) ? defaultValue : v;
}

static OrbaError nullError()
{
    return OrbaError::InvalidUseOfNull(QString());
}

static OrbaError mismatch()
{
    return OrbaError::TypeMismatch(QString());
}

double ToDouble(const QVariant &v)
{
    if (IsNull(v))
        throw nullError();
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, so ToLong of a true value gives -1, not 1.
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        // "nan" and "inf" are no numbers to the host's runtime.
        if (!ok || !std::isfinite(d))
            throw mismatch();
        return d;
    }
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // Bytes are refused here because the default branch would parse numeric text held in them.
        throw mismatch();
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw mismatch();
        return d;
    }
    }
}

static double roundHalfEven(double d)
{
    return std::nearbyint(d); // default rounding mode is to nearest, ties to even
}

qint32 ToLong(const QVariant &v)
{
    const double d = roundHalfEven(ToDouble(v));
    if (!(d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max()))
        throw OrbaError::Overflow(QString());
    return static_cast<qint32>(d);
}

qint16 ToInteger(const QVariant &v)
{
    const double d = roundHalfEven(ToDouble(v));
    if (!(d >= std::numeric_limits<qint16>::min() && d <= std::numeric_limits<qint16>::max()))
        throw OrbaError::Overflow(QString());
    return static_cast<qint16>(d);
}

bool ToBool(const QVariant &v)
{
    return ToDouble(v) != 0.0;
}

QString ToText(const QVariant &v)
{
    if (IsNull(v))
        throw nullError();
    return ToTextOrEmpty(v);
}

QString ToTextOrEmpty(const QVariant &v)
{
    if (IsNull(v))
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3".
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QByteArray ToBytes(const QVariant &v)
{
    if (IsNull(v))
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QDateTime ToDate(const QVariant &v)
{
    if (IsNull(v))
        throw nullError();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() != QMetaType::QString)
        throw mismatch();
    const QString text = v.toString().trimmed();
    // Each format must match the whole text, so "2024/5/1" falls through to the last one. A format
    // without a time gives midnight.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                               "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        const QDateTime d = QDateTime::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // Takes what the fixed formats do not, such as fractional seconds or a UTC offset.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    throw mismatch();
}

double Val(const QString &text)
{
    // Leading blanks skipped; digits with at most one point; anything else ends the number.
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    int start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    bool digits = false;
    while (i < n) {
        const QChar c = text.at(i);
        // isDigit alone would also accept the digits of other scripts.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    // A sign or a point without digits, such as "-.", counts as no number.
    if (!digits)
        return 0.0;
    // The slice starts at the sign: "-12.1.3" stops at the second point and gives -12.1.
    return text.mid(start, i - start).toDouble();
}

} // namespace Variant
