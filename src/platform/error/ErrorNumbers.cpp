/*
 * Maps the library's error numbers to their fixed English texts.
 */
#include "ErrorNumbers.h"

namespace ErrorNumber {

QString Text(qint32 number)
{
    struct Entry {
        qint32 number;
        const char *text;
    };
    // A number added to the enum needs a row here as well: without one, withText in OrbaError.cpp
    // yields an empty description, or one that starts with ": " when a detail is given. The texts
    // are read as Latin-1, so other characters would come out garbled.
    static constexpr Entry Texts[] = {
        {InvalidProcedureCall, "Invalid procedure call or argument"},
        {Overflow, "Overflow"},
        {SubscriptOutOfRange, "Subscript out of range"},
        {TypeMismatch, "Type mismatch"},
        {BadFileName, "Bad file name or number"},
        {FileNotFound, "File not found"},
        {PermissionDenied, "Permission denied"},
        {PathNotFound, "Path not found"},
        {InvalidPropertyValue, "Invalid property value"},
        {ObjectNotSet, "Object variable or With block variable not set"},
        {InvalidUseOfNull, "Invalid use of Null"},
        {ResourceNotFound, "Resource not found"},
        {CannotCreateObject, "The object cannot be created"},
        {KeyInUse, "This key is already associated with an element of this collection"},
        {InvalidPicture, "Invalid picture"},
        {WriteFailed, "Write to file failed"},
        {Failed, "Unspecified error"},
    };
    // A plain scan from the top; 53 stops at the sixth row.
    for (const Entry &e : Texts)
        if (e.number == number)
            return QString::fromLatin1(e.text);
    return QString();
}

} // namespace ErrorNumber
