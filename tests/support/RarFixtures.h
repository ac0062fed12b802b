#pragma once
// RAR 4 packages for tests: good ones, and damaged or malicious ones the extractor must refuse.
#include "rarpack/RarWriter.h"
#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

namespace RarFixtures {

rarpack::Entry File(const QString &name, const QByteArray &data);
rarpack::Entry Folder(const QString &name);
rarpack::Entry Symlink(const QString &name, const QString &target);

QByteArray Bytes(const std::vector<rarpack::Entry> &entries);
// Writes the archive to path (its folder must exist); false when it cannot.
bool Write(const QString &path, const std::vector<rarpack::Entry> &entries);

// An app package: "config.xml" at the top, nested folders, Chinese names and an empty file.
std::vector<rarpack::Entry> GoodPackage();
// What GoodPackage unpacks to, as Tree gives it.
QMap<QString, QByteArray> GoodPackageTree();

enum class Bad {
    Empty,          // a file of 0 bytes
    Truncated,      // a good package cut in the middle of an entry's contents
    CorruptCrc,     // contents that do not match the recorded CRC-32
    CorruptHeader,  // an entry header whose checksum is wrong
    DotDot,         // an entry named "../x"
    Absolute,       // an entry named by an absolute path inside escapeDir
    DriveAbsolute,  // an entry named "C:\x"
    LinkOutside,    // a link to escapeDir, then a file written through it
};
// Writes a bad package; names that try to escape aim at escapeDir.
bool WriteBad(const QString &path, Bad kind, const QString &escapeDir = QString());

// Everything under dir, links not followed: "a/" for a folder, "a/b.txt" -> contents,
// "l" -> "-> target" for a link.
QMap<QString, QByteArray> Tree(const QString &dir);

} // namespace RarFixtures
