// The queue's text formatters, with the host runtime's number patterns.
#include "CDLTasks.h"
#include <cstdlib>

namespace {

// n / divisor with the pattern "0.00": rounded half away from zero, as the pattern does.
QString twoDecimals(qint64 n, qint64 divisor)
{
    const bool negative = n < 0;
    const qint64 hundredths = (std::llabs(n) * 100 + divisor / 2) / divisor;
    QString text = QString::number(hundredths / 100) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return negative && hundredths != 0 ? QLatin1Char('-') + text : text;
}

// n with the pattern "000".
QString threeDigits(qint64 n)
{
    const QString digits = QStringLiteral("%1").arg(std::llabs(n), 3, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString CDLTasks::FormatSize(qint32 bytes)
{
    const qint64 n = bytes;
    if (n <= 1024)
        return QString::number(n) + QLatin1Char('B');
    if (n / 1024.0 <= 1024)
        return twoDecimals(n, 1024) + QLatin1String("KB");
    return twoDecimals(n, 1048576) + QLatin1String("MB");
}

QString CDLTasks::FormatTime(qint32 ms)
{
    const qint64 n = ms;
    if (n < 1000)
        return QLatin1String("00:00:00.") + threeDigits(n);
    // Whole days fall away: the seconds are a time of day after midnight.
    const qint64 seconds = (n - n % 1000) / 1000 % 86400;
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':')
           + twoDigits(seconds % 60) + QLatin1Char('.') + threeDigits(n % 1000);
}
