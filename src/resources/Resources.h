#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The library's own pictures, drawn at build time and compiled in. Names and types are
// matched without regard to letter case. Types: "CUSTOM" (icons, PNG, JPEG and the cursor,
// stored as files), "BITMAP" (BMP files), "ICON" (ICO files; resource 101 is "101").
namespace Resources {

// The stored bytes of a resource, or an empty array when there is none.
QByteArray Bytes(const QString &name, const QString &type);
bool Exists(const QString &name, const QString &type);

// The resource decoded as a picture (null when missing or not a picture).
QImage Picture(const QString &name, const QString &type);

// Every resource name of a type, upper-cased, sorted.
QStringList Names(const QString &type);

} // namespace Resources
