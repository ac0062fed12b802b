/*
 * Builds RAR packages in memory from entry lists, writes them to disk, and reads an unpacked
 * folder back as a map to compare. GoodPackage and GoodPackageTree describe the same content from
 * both ends, and a change to one needs the same change in the other. The damaged packages start
 * from GoodPackage; the escaping ones put a plain config.xml before the entry under test.
 */
#include "RarFixtures.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace RarFixtures {
namespace {

const QByteArray kConfig = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<App ID=\"A1\"/>\r\n");

// Writes "0 1 2 ..." until 65536 bytes are reached. The size is checked before each number, so it
// ends slightly over: the last one is 12774 and the total 65540 bytes. The result is the same on
// every call, which lets the package and its expected tree build it separately.
QByteArray bigContents()
{
    QByteArray b;
    b.reserve(64 * 1024);
    for (int i = 0; b.size() < 64 * 1024; ++i)
        b += QByteArray::number(i) + ' ';
    return b;
}

// A short write counts as failure, and an existing file is replaced.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

rarpack::Entry File(const QString &name, const QByteArray &data)
{
    rarpack::Entry e;
    e.name = name.toStdString();
    e.data = data.toStdString();
    return e;
}

rarpack::Entry Folder(const QString &name)
{
    rarpack::Entry e;
    e.type = rarpack::Entry::Type::Folder;
    e.name = name.toStdString();
    return e;
}

// The link's target travels as the entry's data, and the entry is marked as made on Unix.
rarpack::Entry Symlink(const QString &name, const QString &target)
{
    rarpack::Entry e;
    e.type = rarpack::Entry::Type::Symlink;
    e.host = rarpack::HostOs::Unix;
    e.name = name.toStdString();
    e.data = target.toStdString();
    return e;
}

QByteArray Bytes(const std::vector<rarpack::Entry> &entries)
{
    return QByteArray::fromStdString(rarpack::Pack(entries));
}

bool Write(const QString &path, const std::vector<rarpack::Entry> &entries)
{
    return writeBytes(path, Bytes(entries));
}

// Order matters: each folder comes before what it holds, and WriteBad picks "bin/app.dll" by its
// index 2. The PNG bytes contain NULs, which QByteArrayLiteral keeps because it takes the
// literal's full length.
std::vector<rarpack::Entry> GoodPackage()
{
    return {
        File(QStringLiteral("config.xml"), kConfig),
        Folder(QStringLiteral("bin")),
        File(QStringLiteral("bin/app.dll"), bigContents()),
        Folder(QStringLiteral("res")),
        Folder(QStringLiteral("res/图标")),
        File(QStringLiteral("res/图标/应用.png"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR")),
        File(QStringLiteral("res/empty.txt"), QByteArray()),
        File(QStringLiteral("说明.txt"), QStringLiteral("青岚应用").toUtf8()),
    };
}

QMap<QString, QByteArray> GoodPackageTree()
{
    return {
        {QStringLiteral("config.xml"), kConfig},
        {QStringLiteral("bin/"), QByteArray()},
        {QStringLiteral("bin/app.dll"), bigContents()},
        {QStringLiteral("res/"), QByteArray()},
        {QStringLiteral("res/图标/"), QByteArray()},
        {QStringLiteral("res/图标/应用.png"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR")},
        {QStringLiteral("res/empty.txt"), QByteArray()},
        {QStringLiteral("说明.txt"), QStringLiteral("青岚应用").toUtf8()},
    };
}

bool WriteBad(const QString &path, Bad kind, const QString &escapeDir)
{
    // An empty escapeDir resolves to the current directory, so pass a folder for Absolute and
    // LinkOutside, the two kinds that use it.
    const QString escape = QDir(escapeDir).absolutePath();
    switch (kind) {
    case Bad::Empty:
        return writeBytes(path, QByteArray());
    case Bad::Truncated: {
        const QByteArray whole = Bytes(GoodPackage());
        // The cut falls inside "bin/app.dll", the one large entry.
        return writeBytes(path, whole.left(whole.size() / 2));
    }
    case Bad::CorruptCrc: {
        auto entries = GoodPackage();
        // Index 2 is "bin/app.dll", so two sound entries come before the damaged one.
        entries[2].badDataCrc = true;
        return Write(path, entries);
    }
    case Bad::CorruptHeader: {
        auto entries = GoodPackage();
        entries[2].badHeaderCrc = true;
        return Write(path, entries);
    }
    case Bad::DotDot:
        return Write(path, {File(QStringLiteral("config.xml"), kConfig), File(QStringLiteral("../x"), "escaped")});
    case Bad::Absolute:
        return Write(path, {File(QStringLiteral("config.xml"), kConfig),
                            File(escape + QStringLiteral("/absolute.txt"), "escaped")});
    case Bad::DriveAbsolute:
        return Write(path, {File(QStringLiteral("config.xml"), kConfig), File(QStringLiteral("C:/x"), "escaped")});
    case Bad::LinkOutside:
        // The link must come first, so that "out" is already a link when the file below it is
        // unpacked.
        return Write(path, {File(QStringLiteral("config.xml"), kConfig), Symlink(QStringLiteral("out"), escape),
                            File(QStringLiteral("out/through-link.txt"), "escaped")});
    }
    return false;
}

QMap<QString, QByteArray> Tree(const QString &dir)
{
    QMap<QString, QByteArray> tree;
    const QDir base(dir);
    // Hidden and System are needed to see everything an extractor may leave, including links whose
    // target does not exist.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = base.relativeFilePath(info.filePath());
        // Tested before isDir, which follows links and would list a link to a folder as a folder.
        if (info.isSymLink()) {
            std::error_code ec;
            // Reads the target as stored, relative or not. On failure it is empty and the entry
            // reads "-> ".
            const auto target = std::filesystem::read_symlink(QFile::encodeName(info.filePath()).toStdString(), ec);
            tree.insert(rel, "-> " + QByteArray::fromStdString(target.string()));
        } else if (info.isDir()) {
            tree.insert(rel + QLatin1Char('/'), QByteArray());
        } else {
            QFile f(info.filePath());
            // The marker keeps a file that cannot be opened apart from an empty one.
            tree.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return tree;
}

} // namespace RarFixtures
