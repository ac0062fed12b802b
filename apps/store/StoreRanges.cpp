/*
 * Reads a Range header into one of three outcomes: the whole file, one inclusive span, or a span
 * the file cannot satisfy. Parse() starts from Whole and returns it at the first thing it cannot
 * read.
 */
#include "StoreRanges.h"

namespace StoreRanges {

namespace {
// Takes ASCII digits only, so signs fail; a value beyond qint64 fails through ok.
bool parseNumber(const QString &text, qint64 &out)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok;
}
} // namespace

Range Parse(const QString &header, qint64 size)
{
    Range r;
    const QString h = header.trimmed();
    if (!h.startsWith(QLatin1String("bytes="), Qt::CaseInsensitive))
        return r;
    const QString spec = h.mid(6).trimmed();
    if (spec.contains(QLatin1Char(',')))
        return r;
    const qsizetype dash = spec.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return r;
    const QString a = spec.left(dash).trimmed();
    const QString b = spec.mid(dash + 1).trimmed();
    qint64 first = 0;
    qint64 last = 0;
    if (a.isEmpty()) { // suffix: the last b bytes
        if (!parseNumber(b, last))
            return r;
        if (last == 0 || size == 0) {
            r.kind = Range::Unsatisfiable;
            return r;
        }
        r.kind = Range::Partial;
        // "bytes=-500" of 2000 bytes gives 1500-1999; a suffix longer than the file starts at 0.
        r.first = size - std::min(last, size);
        r.last = size - 1;
        return r;
    }
    if (!parseNumber(a, first))
        return r;
    if (b.isEmpty())
        last = size - 1;
    else if (!parseNumber(b, last) || last < first)
        return r;
    // Also catches an empty file, where "bytes=0-" has set last to -1.
    if (first >= size) {
        r.kind = Range::Unsatisfiable;
        return r;
    }
    r.kind = Range::Partial;
    r.first = first;
    r.last = std::min(last, size - 1);
    return r;
}

QString ContentRange(const Range &range, qint64 size)
{
    return QStringLiteral("bytes %1-%2/%3").arg(range.first).arg(range.last).arg(size);
}

} // namespace StoreRanges
