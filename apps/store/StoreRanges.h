#pragma once
#include <QString>

// The byte-range rules of the package answers: one range per request; anything we do not
// understand is ignored and the whole file is sent, as HTTP allows.
namespace StoreRanges {

struct Range {
    enum Kind { Whole, Partial, Unsatisfiable } kind = Whole;
    qint64 first = 0;
    qint64 last = 0; // inclusive
};

// header: the request's "Range" value (may be empty); size: the file's size in bytes.
Range Parse(const QString &header, qint64 size);

// "bytes first-last/size" for a partial range.
QString ContentRange(const Range &range, qint64 size);

} // namespace StoreRanges
