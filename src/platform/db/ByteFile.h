#pragma once
#include <QByteArray>
#include <QString>

// Whole-file byte reads and writes (a binary stream's LoadFromFile and SaveToFile with overwrite).
// Failures raise OrbaError with the file system's own text.
namespace Db {

QByteArray ReadFileBytes(const QString &path);
// Writes the bytes to path, replacing any file there; the file is complete or not there at all.
// A private file of ours that holds these bytes already is left as it is.
void WriteFileBytes(const QString &path, const QByteArray &bytes);

} // namespace Db
