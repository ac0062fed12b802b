/*
 * Checks how LoadResFile turns an embedded resource into a picture, a file path or raw bytes,
 * passing through a file in the TEMP folder. The fixture points TEMP at a private directory, so a
 * test can compare the result, the optional out path and the folder's listing. Modes that return a
 * path must leave a file named "$", name, dot and extension behind; the others must leave nothing.
 * Further tests cover links and loose permissions at that name, a missing TEMP, and the tolerant
 * form that copes with a folder it cannot write to.
 */
#include "shared/LoadResFile.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "resources/Resources.h"
#include "support/ScopedEnv.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes into a TEMP of its own.
class LoadResFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes elsewhere
        // when the directory could not be made.
        ASSERT_TRUE(m_dir.isValid());
        m_temp.Set(m_dir.path());
    }
    // Paths are compared as text, so the separators must match those of the returned path.
    QString Expected(const QString &file) const { return QDir::toNativeSeparators(m_dir.filePath(file)); }
    // Hidden files are listed too, so that a leftover temporary file with a dot name is noticed.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, while the folder still exists.
    ScopedEnv m_temp{"TEMP"};
};

// A file that cannot be opened reads as empty, so a missing file shows up as a mismatch with the
// resource's bytes.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(LoadResFileTest, PictureModeLoadsAndDeletesTheFile)
{
    // Picture mode must not write to the out parameter, even when one is passed; the preset text
    // would reveal it.
    QString out = "untouched";
    const QVariant v = LoadResFile("go", "CUSTOM", "JPG", ResPicture, &out);
    const QImage picture = v.value<QImage>();
    // A null image has the size 0x0, so this also catches a picture that failed to decode.
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(Files().isEmpty()) << Files().join(",").toStdString();
}

TEST_F(LoadResFileTest, CursorLoadsThroughThePlatformLoader)
{
    const QImage cursor = LoadResFile("CUR_HAND", "CUSTOM", "cur", ResPicture).value<QImage>();
    EXPECT_EQ(cursor.size(), QSize(32, 32));
}

TEST_F(LoadResFileTest, PathModeKeepsTheFileUnderTheCallersSpelling)
{
    const QString first = LoadResFile("Bill", "CUSTOM", "ico", ResPath).toString();
    // The resource is found whatever the case of its name, but the file keeps the caller's
    // spelling: "Bill" with "ico" becomes $Bill.ico, while "BILL" below becomes $BILL.ico.
    EXPECT_EQ(first, Expected("$Bill.ico"));
    // the PNG bytes are written as stored, whatever the extension
    EXPECT_EQ(ReadFile(first), Resources::Bytes("BILL", "CUSTOM"));
    const QString second = LoadResFile("Bill", "CUSTOM", "ico", ResPath).toString();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(LoadResFile("BILL", "custom", "ico", ResPath).toString(), Expected("$BILL.ico"));
}

// This mode does both jobs: it returns the decoded image, and it keeps the file and hands its path
// back through out. The png extension does not stop the icon data from being recognised.
TEST_F(LoadResFileTest, PictureAndPathModeOnAnIconWithPngExtension)
{
    QString out;
    const QImage picture = LoadResFile("EnterVoucher", "CUSTOM", "png", ResPictureAndPath, &out).value<QImage>();
    EXPECT_EQ(picture.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0); // the icon's transparency is kept
    EXPECT_EQ(out, Expected("$EnterVoucher.png"));
    EXPECT_EQ(ReadFile(out), Resources::Bytes("ENTERVOUCHER", "CUSTOM"));
}

TEST_F(LoadResFileTest, BytesModeReturnsTheStoredBytesAndDeletes)
{
    // All four values give the stored bytes. An odd mode such as -1 is not rejected, so a wrong
    // number at a call site shows only in the type of the result.
    for (int mode : {3, 0, 7, -1}) {
        const QVariant v = LoadResFile("BOSSREPORT", "CUSTOM", "png", mode);
        EXPECT_EQ(v.toByteArray(), Resources::Bytes("BOSSREPORT", "CUSTOM")) << mode;
        EXPECT_TRUE(Files().isEmpty()) << mode;
    }
}

TEST_F(LoadResFileTest, SecondCallOverwritesTheSharedFile)
{
    const QString path = LoadResFile("Default", "CUSTOM", "ico", ResPath).toString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Simulates a leftover file with other content. It is closed before the next call so that
    // "stale" is really on disk when the file is replaced.
    f.write("stale");
    f.close();
    EXPECT_EQ(LoadResFile("Default", "CUSTOM", "ico", ResPath).toString(), path);
    EXPECT_EQ(ReadFile(path), Resources::Bytes("DEFAULT", "CUSTOM"));
}

TEST_F(LoadResFileTest, MissingResourceRaisesAndWritesNothing)
{
    // Names with path parts or no characters fail with 326, the same number as an unknown
    // resource, so a caller cannot tell these cases apart.
    for (const char *name : {"NoSuchThing", "../escape", "a/b", ""}) {
        try {
            LoadResFile(name, "CUSTOM", "ico", ResPath);
            // FAIL leaves the test function at once, so the names after the first one that does
            // not throw are not tried.
            FAIL() << name;
        } catch (const OrbaError &e) {
            EXPECT_EQ(e.number(), 326) << name;
        }
    }
    // The extension becomes part of the file name as well, so a path in it must raise although the
    // resource exists.
    EXPECT_THROW(LoadResFile("Bill", "CUSTOM", "../x", ResPath), OrbaError);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(LoadResFileTest, NonPngPictureThatDoesNotLoadRaises)
{
    // A JPEG resource read as an icon still decodes by content; a write into a missing folder fails.
    EXPECT_EQ(LoadResFile("pause", "CUSTOM", "ico", ResPicture).value<QImage>().size(), QSize(16, 16));
    // The missing folder is not created on the way. Picture mode fails too, with 3004, because it
    // goes through a file although the caller never sees one.
    m_temp.Set(m_dir.filePath("missing/folder"));
    try {
        LoadResFile("pause", "CUSTOM", "jpg", ResPicture);
        FAIL() << "wrote into a missing folder";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), 3004);
    }
}

TEST_F(LoadResFileTest, TemporaryFolderIsTempWithoutItsTrailingSeparator)
{
    // A trailing separator is dropped, so that a file name can be joined on without doubling it.
    m_temp.Set(m_dir.path() + "/");
    EXPECT_EQ(ResTempFolder(), QDir::toNativeSeparators(m_dir.path()));
}

TEST_F(LoadResFileTest, EveryResourceOfEveryTypeLoads)
{
    for (const QString &type : {QStringLiteral("CUSTOM"), QStringLiteral("BITMAP"), QStringLiteral("ICON")}) {
        const QStringList names = Resources::Names(type);
        // Without this check an empty list would skip the inner loop and the test would pass
        // having loaded nothing.
        EXPECT_FALSE(names.isEmpty()) << type.toStdString();
        for (const QString &name : names) {
            // The extension "res" names no picture format, so decoding has to go by the content.
            const QImage pic = LoadResFile(name, type, "res", ResPicture).value<QImage>();
            EXPECT_FALSE(pic.isNull()) << type.toStdString() << "/" << name.toStdString();
        }
    }
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(LoadResFileTest, EveryCustomResourceLoadsInEachMode)
{
    // No check for an empty folder follows, because the path modes leave their files behind. The
    // "bin" calls use a file name of their own and so cannot delete those.
    for (const QString &name : Resources::Names("CUSTOM")) {
        const QString ext = name == "CUR_HAND" ? "cur" : "png";
        QString out;
        const QImage pic = LoadResFile(name, "CUSTOM", ext, ResPictureAndPath, &out).value<QImage>();
        EXPECT_FALSE(pic.isNull()) << name.toStdString();
        EXPECT_FALSE(LoadResFile(name, "CUSTOM", "bin", ResPicture).value<QImage>().isNull()) << name.toStdString();
        EXPECT_EQ(LoadResFile(name, "CUSTOM", "bin", ResBytes).toByteArray(), Resources::Bytes(name, "CUSTOM"));
        EXPECT_TRUE(QFile::exists(LoadResFile(name, "CUSTOM", "ico", ResPath).toString())) << name.toStdString();
    }
}

TEST_F(LoadResFileTest, ALinkPlantedAtTheNameIsReplacedNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("untouched");
    v.close();
    // The link sits at exactly the name the call will write to and points outside the TEMP folder.
    ASSERT_TRUE(QFile::link(victim, Expected(QStringLiteral("$Bill.ico"))));
    const QString path = LoadResFile(QStringLiteral("Bill"), QStringLiteral("CUSTOM"), QStringLiteral("ico"), 2).toString();
    EXPECT_EQ(path, Expected(QStringLiteral("$Bill.ico")));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadFile(path), Resources::Bytes(QStringLiteral("Bill"), QStringLiteral("CUSTOM")));
    // Had the write gone through the link, the resource's bytes would now be in this file.
    EXPECT_EQ(ReadFile(victim), QByteArray("untouched"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("$Bill.ico")}) << "no temporary file is left beside it";
}

TEST_F(LoadResFileTest, ALinkToTheSameBytesIsReplacedToo)
{
    // Bytes already in place are not written again, but only in a private file of ours, never
    // through a link or in a file others may change.
    const QByteArray bytes = Resources::Bytes(QStringLiteral("Bill"), QStringLiteral("CUSTOM"));
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    // The target already holds the right bytes, so a check of the content alone would wrongly
    // accept the link.
    v.write(bytes);
    v.close();
    const QString name = Expected(QStringLiteral("$Bill.ico"));
    ASSERT_TRUE(QFile::link(victim, name));
    EXPECT_EQ(LoadResFile(QStringLiteral("Bill"), QStringLiteral("CUSTOM"), QStringLiteral("ico"), 2).toString(), name);
    EXPECT_FALSE(QFileInfo(name).isSymLink());

    // Removes the link itself, not its target. The copy then puts a real file with the right bytes
    // in place, so that only its permissions speak against keeping it.
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QFile::copy(victim, name));
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther));
    LoadResFile(QStringLiteral("Bill"), QStringLiteral("CUSTOM"), QStringLiteral("ico"), 2);
    EXPECT_EQ(QFileInfo(name).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0)
        << "a file others may change is written afresh";
    EXPECT_EQ(ReadFile(name), bytes);
}

TEST_F(LoadResFileTest, WithoutTempTheFolderIsTheUsersOwn)
{
    qunsetenv("TEMP");
    const QString folder = ResTempFolder();
    // Both paths are cleaned first, so that a mere trailing separator cannot make them look
    // different.
    EXPECT_NE(QDir::cleanPath(folder), QDir::cleanPath(QDir::tempPath()));
    // In Qt's permission flags 0x0070 covers the group and 0x0007 the others, so the mask 0x0077
    // leaves the owner's bits out.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions())
        << "neither the group nor others may enter it";
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(LoadResFileTest, TheTolerantFormGoesOnWithoutATemporaryFile)
{
    // A folder that cannot take a file, for any user: its parent is a file.
    QFile blocker(m_dir.filePath("full"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_temp.Set(blocker.fileName() + "/tmp");
    EXPECT_THROW(LoadResFile("pause", "CUSTOM", "jpg", ResPicture), OrbaError) << "the plain form still raises";

    EXPECT_EQ(LoadResFileTolerant("pause", "CUSTOM", "jpg", ResPicture).value<QImage>().size(), QSize(16, 16));
    EXPECT_EQ(LoadResFileTolerant("CUR_HAND", "CUSTOM", "cur", ResPicture).value<QImage>().isNull(), false);
    // Path mode has nothing to offer without a file, so it returns an empty string instead of a
    // path that does not exist.
    EXPECT_EQ(LoadResFileTolerant("Bill", "CUSTOM", "ico", ResPath).toString(), QString());
    // The out path is cleared while the picture is still returned, so the caller must check the
    // path before using it.
    QString path = "stale";
    EXPECT_FALSE(LoadResFileTolerant("Bill", "CUSTOM", "png", ResPictureAndPath, &path).value<QImage>().isNull());
    EXPECT_EQ(path, QString());
    EXPECT_EQ(LoadResFileTolerant("BOSSREPORT", "CUSTOM", "png", ResBytes).toByteArray(),
              Resources::Bytes("BOSSREPORT", "CUSTOM"));
    // Only the failed write is tolerated; an unknown resource raises as in the plain form.
    EXPECT_THROW(LoadResFileTolerant("NoSuchPicture", "CUSTOM", "png", ResPicture), OrbaError);
}
