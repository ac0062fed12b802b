#pragma once
#include <QString>

// The error numbers the library raises, as the host's runtime knows them, each with one text.
// OrbaError's factories (OrbaError::ObjectNotSet(source) ...) build an error from them.
namespace ErrorNumber {
enum : qint32 {
    InvalidProcedureCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    BadFileName = 52,
    FileNotFound = 53,
    PermissionDenied = 70,
    PathNotFound = 76,
    InvalidPropertyValue = 380,
    ObjectNotSet = 91,
    InvalidUseOfNull = 94,
    ResourceNotFound = 326,
    CannotCreateObject = 429,
    KeyInUse = 457,
    InvalidPicture = 481,
    WriteFailed = 3004,
    // 0x80004005: what the database layer, the request object and the online service raise, each
    // with its own description of what failed.
    Failed = -2147467259,
};

// The text of a number above; empty for any other.
QString Text(qint32 number);
} // namespace ErrorNumber
