#include "Format.h"
#include <cmath>

QString FormatFixed2(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return QString::number(value, 'f', 2);
    // Fifteen significant digits first, so a binary neighbour of a decimal half rounds as written.
    const double scaled = QString::number(std::fabs(value) * 100, 'g', 15).toDouble();
    const qint64 hundredths = std::llround(scaled);
    QString text = QString::number(hundredths / 100) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return value < 0 && hundredths != 0 ? QLatin1Char('-') + text : text;
}

QString FormatDateYmd(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
