// Desk items of apps (AddHXToDesk) and of host functions (the two builders and the function list).
#include "InstallEnv.h"
#include "platform/db/Recordset.h"
#include "resources/Resources.h"
#include "shared/CDB.h"
#include "support/ScopedEnv.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An open failure gives the same empty array as an empty file, so comparing the result with
// non-empty bytes also proves that the file exists.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the row of user 1, the ClientUserID that InstallEnv signs in. The map is filled only when
// exactly one row matches: no row and two rows both give an empty map, so an isEmpty check on the
// result also covers duplicates.
QVariantMap DeskItem(const InstallEnv &env, const QString &name)
{
    const auto rows = env.db.rows(QStringLiteral("select * from t_AP_DeskItem where FUserID=1 and FName=?"), {name});
    return rows.size() == 1 ? rows.first() : QVariantMap();
}

// Points TEMP at a folder that cannot take a file, for any user (its parent is a file).
void BlockTemp(ScopedEnv &temp, const QString &root)
{
    // ASSERT_TRUE returns from the function it stands in, which is why this helper has to be void.
    // The caller's test goes on after a failure here, with TEMP left as it was.
    QFile blocker(root + QStringLiteral("/full"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    temp.Set(blocker.fileName() + QStringLiteral("/tmp"));
}

// A new world per test with three catalogue apps that differ in what is absent: 5001 has picture
// and code, 5002 has a code but no picture and a NULL FOpenParam, 5003 has an empty code. None
// belongs to the user until give is called.
struct AppDesk : ::testing::Test {
    InstallEnv env;
    // The bytes after the signature do not form a picture, so the tests hold only if the image
    // travels byte for byte, without being decoded or written anew on the way.
    const QByteArray picture = QByteArrayLiteral("\x89PNG\r\n\x1a\nnot really a picture");
    // Makes the app one of user 1's, in group 1. AddHXToDesk refuses an app without such a row, as
    // OnlyTheUsersAppsGetItems shows.
    void give(const QString &id) { env.db.exec(QStringLiteral("insert into t_AP_UserApp values (1,?,1)"), {id}); }
    void SetUp() override
    {
        env.addCatalogueApp(QStringLiteral("5001"), QStringLiteral("HX_Pic"), QStringLiteral("有图"),
                            QStringLiteral("http://127.0.0.1:18620/packages/5001.rar"), 1, picture);
        // The image argument is left at its null default, which addCatalogueApp stores as NULL.
        env.addCatalogueApp(QStringLiteral("5002"), QStringLiteral("HX_NoPic"), QStringLiteral("无图"),
                            QStringLiteral("http://127.0.0.1:18620/packages/5002.rar"));
        env.addCatalogueApp(QStringLiteral("5003"), QString(), QStringLiteral("无码"), QString());
        // addCatalogueApp would leave HX_NoPic.exe here; the NULL lets a test see that a missing
        // parameter becomes an empty value in FInfo.
        env.db.exec(QStringLiteral("update t_AP_Application set FOpenParam=NULL where FID='5002'"));
        // The null name given above is stored as NULL, so the update is what makes this the case
        // of an empty code.
        env.db.exec(QStringLiteral("update t_AP_Application set FName='' where FID='5003'"));
    }
};

TEST_F(AppDesk, AppWithPictureGetsItsBytesAndABmpFile)
{
    give(QStringLiteral("5001"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001")));
    const QVariantMap item = DeskItem(env, QStringLiteral("HX_Pic"));
    ASSERT_FALSE(item.isEmpty());
    // The picture's file name is built from the app id, not from the code: id 5001 gives
    // $HXTemp5001.bmp in TEMP.
    const QString bmp = env.tempDir() + QStringLiteral("/$HXTemp5001.bmp");
    EXPECT_EQ(item["FUserID"].toInt(), 1);
    EXPECT_EQ(item["FFuncID"].toString(), QStringLiteral("HX_Pic"));
    EXPECT_EQ(item["FCaption"].toString(), QStringLiteral("有图"));
    EXPECT_EQ(item["FOpenAction"].toInt(), 1);
    // The value comes from addCatalogueApp, which appends .exe to the code.
    EXPECT_EQ(item["FOpenParam"].toString(), QStringLiteral("HX_Pic.exe"));
    EXPECT_EQ(item["FImage"].toByteArray(), picture);
    // The desk was empty, so the first item gets index 1.
    EXPECT_EQ(item["FIndex"].toInt(), 1);
    EXPECT_EQ(FileBytes(bmp), picture);
    // FInfo is one string of key=value pairs parted by bars, compared whole, so a changed key,
    // order or separator fails here. ImagePath comes last for apps, which lets other tests check
    // it with endsWith.
    EXPECT_EQ(item["FInfo"].toString(),
              QStringLiteral("FID=5001|FProductCode=HX_Pic|FDownloadURL=http://127.0.0.1:18620/packages/5001.rar"
                             "|FOpenAction=1|FOpenParam=HX_Pic.exe|ImagePath=")
                  + bmp);
}

TEST_F(AppDesk, ALinkPlantedAtThePictureNamesIsReplacedNotWrittenThrough)
{
    // Another user of a shared temporary folder plants links at the names the install writes.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("untouched");
    v.close();
    const QString bmp = env.tempDir() + QStringLiteral("/$HXTemp5001.bmp");
    const QString ico = env.tempDir() + QStringLiteral("/$Default.ico");
    // QFile::link takes the target first and the link's own name second, so both picture names now
    // lead to the victim file.
    ASSERT_TRUE(QFile::link(victim, bmp));
    ASSERT_TRUE(QFile::link(victim, ico));
    give(QStringLiteral("5001"));
    give(QStringLiteral("5002"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001")));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5002")));
    // Writing through either link would have changed this content.
    EXPECT_EQ(FileBytes(victim), QByteArray("untouched"));
    // The names must now belong to ordinary files: the links themselves were removed and not
    // merely left unused.
    EXPECT_FALSE(QFileInfo(bmp).isSymLink());
    EXPECT_FALSE(QFileInfo(ico).isSymLink());
    EXPECT_EQ(FileBytes(bmp), picture);
    // ImagePath still carries the expected name, so the picture was not moved to some other file
    // to get round the link.
    EXPECT_TRUE(DeskItem(env, QStringLiteral("HX_Pic"))["FInfo"].toString().endsWith(QStringLiteral("ImagePath=") + bmp));
    EXPECT_TRUE(DeskItem(env, QStringLiteral("HX_NoPic"))["FInfo"].toString().endsWith(QStringLiteral("ImagePath=") + ico));
}

TEST_F(AppDesk, AppWithoutPictureGetsTheDefaultIcon)
{
    give(QStringLiteral("5002"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5002")));
    const QVariantMap item = DeskItem(env, QStringLiteral("HX_NoPic"));
    const QString icon = env.tempDir() + QStringLiteral("/$Default.ico");
    // The fallback image is the embedded resource itself, the same bytes whether or not the icon
    // file could be written.
    EXPECT_EQ(item["FImage"].toByteArray(), Resources::Bytes(QStringLiteral("Default"), QStringLiteral("CUSTOM")));
    // Without this check the comparison above would also pass if the resource and the column were
    // both empty.
    EXPECT_FALSE(item["FImage"].toByteArray().isEmpty());
    EXPECT_TRUE(QFile::exists(icon)); // kept: ImagePath points to it
    // FOpenParam is NULL in the catalogue for this app and appears as a key with nothing after the
    // equals sign.
    EXPECT_EQ(item["FInfo"].toString(),
              QStringLiteral("FID=5002|FProductCode=HX_NoPic|FDownloadURL=http://127.0.0.1:18620/packages/5002.rar"
                             "|FOpenAction=1|FOpenParam=|ImagePath=")
                  + icon);
}

TEST_F(AppDesk, AFullTemporaryFolderStillGivesTheItemWithItsPicture)
{
    // This has to come after the fixture's InstallEnv, whose constructor points TEMP at its own
    // folder and would undo the block.
    ScopedEnv temp("TEMP");
    BlockTemp(temp, env.root());
    // Covers both sources of the image, the catalogue column and the embedded default, since each
    // has its own temporary file to write.
    const struct {
        const char *id, *name;
        QByteArray image;
    } cases[] = {
        {"5001", "HX_Pic", picture},
        {"5002", "HX_NoPic", Resources::Bytes(QStringLiteral("Default"), QStringLiteral("CUSTOM"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        give(QString::fromLatin1(c.id));
        ASSERT_TRUE(env.add().AddHXToDesk(QString::fromLatin1(c.id)));
        const QVariantMap item = DeskItem(env, QString::fromLatin1(c.name));
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(item["FImage"].toByteArray(), c.image);
        // The key stays in place with an empty value, so a reader of FInfo still finds every pair,
        // and the item is written although the file was not.
        EXPECT_TRUE(item["FInfo"].toString().endsWith(QStringLiteral("|ImagePath="))) << "no file to point at";
    }
}

TEST_F(AppDesk, AppWithEmptyCodeIsNamedByItsId)
{
    give(QStringLiteral("5003"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5003")));
    // Looking the item up by 5003 shows that the id replaced the empty code in FName; the next
    // checks show the same for FFuncID.
    const QVariantMap item = DeskItem(env, QStringLiteral("5003"));
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(item["FFuncID"].toString(), QStringLiteral("5003"));
    // The replacement stops at the item's own columns: inside FInfo the product code stays empty,
    // as the catalogue has it.
    EXPECT_TRUE(item["FInfo"].toString().startsWith(QStringLiteral("FID=5003|FProductCode=|FDownloadURL=|")));
}

TEST_F(AppDesk, OnlyTheUsersAppsGetItems)
{
    // Three refusals follow one another: a catalogue app without a user row, an id of blanks, and
    // an app that belongs to user 2 only. The final count shows that none of them left an item
    // behind.
    EXPECT_FALSE(env.add().AddHXToDesk(QStringLiteral("5001")));
    EXPECT_FALSE(env.add().AddHXToDesk(QStringLiteral("   ")));
    env.db.exec(QStringLiteral("insert into t_AP_UserApp values (2,'5001',1)"));
    EXPECT_FALSE(env.add().AddHXToDesk(QStringLiteral("5001")));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem")), 0);
}

// An item is removed and inserted again at one past the highest index. Here 5001 gets 1, 5002 gets
// 2, and writing 5001 again gives 3, so index 1 stays vacant and the other item is not renumbered.
TEST_F(AppDesk, WritingAgainMovesTheItemToTheEnd)
{
    give(QStringLiteral("5001"));
    give(QStringLiteral("5002"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001")));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5002")));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001")));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FName='HX_Pic'")), 1);
    EXPECT_EQ(DeskItem(env, QStringLiteral("HX_NoPic"))["FIndex"].toInt(), 2);
    EXPECT_EQ(DeskItem(env, QStringLiteral("HX_Pic"))["FIndex"].toInt(), 3);
}

TEST_F(AppDesk, SeveralIdsAreEachTheirOwnValue)
{
    give(QStringLiteral("5001"));
    give(QStringLiteral("5002"));
    // Several ids come as one string joined by quote, comma, quote, without outer quotes. The
    // string is taken apart into single values, so the two apps give two items.
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001','5002")));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FUserID=1")), 2);
    // A list in which one named app is not the user's still writes the others.
    env.db.exec(QStringLiteral("delete from t_AP_DeskItem"));
    // One written item is enough for true: 9999 has no user row and is passed over, which leaves a
    // count of 1.
    EXPECT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001','9999")));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem")), 1);
}

TEST_F(AppDesk, QuoteInAnIdIsMatchedAsOneValue)
{
    // The id holds quotes but not the quote, comma, quote sequence that parts a list, so it has to
    // stay one value.
    const QString id = QStringLiteral("5001') or ('1'='1");
    env.addCatalogueApp(id, QStringLiteral("HX_Quote"), QStringLiteral("引号"), QString());
    // App 5002 is the control. If the id became part of the statement's text, its condition would
    // hold for other rows too and 5002 would get an item, making the count 2 instead of 1.
    give(QStringLiteral("5002"));
    give(id);
    ASSERT_TRUE(env.add().AddHXToDesk(id));
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem")), 1);
    EXPECT_FALSE(DeskItem(env, QStringLiteral("HX_Quote")).isEmpty());
}

TEST(AppDeskAccess, OneStatementServesTheAccessDialect)
{
    // The AppDesk fixture is fixed to database type 0, so this test builds its own world with type
    // 1, the Access dialect.
    InstallEnv env(1);
    env.addCatalogueApp(QStringLiteral("5001"), QStringLiteral("HX_A"), QStringLiteral("甲"), QString());
    env.db.exec(QStringLiteral("insert into t_AP_UserApp values (1,'5001',1)"));
    ASSERT_TRUE(env.add().AddHXToDesk(QStringLiteral("5001")));
    EXPECT_FALSE(DeskItem(env, QStringLiteral("HX_A")).isEmpty());
}

TEST_F(AppDesk, FailedQueryGivesFalse)
{
    give(QStringLiteral("5001"));
    // The user row and the catalogue row are in place, so the missing table is what makes the call
    // fail. The error must come back as false and not leave AddHXToDesk as an exception.
    env.db.exec(QStringLiteral("drop table t_AP_DeskItem"));
    EXPECT_FALSE(env.add().AddHXToDesk(QStringLiteral("5001")));
}

// ---- host functions -------------------------------------------------------------------------

struct FuncListCase {
    // Becomes part of the test's name, where gtest accepts no hyphen; hence Pxb01 beside the
    // product code PXB-01.
    const char *name;
    const char *product;
    const char *mustHave; // a piece of the statement
    bool excludes; // functions 11, 12 and 13 left out
    // True for the statement built on modules, which has a ShortcutName column and takes one bound
    // parameter; false for the one built on function elements, which takes none.
    bool moduleForm;
};

class FuncList : public ::testing::TestWithParam<FuncListCase> { };

TEST_P(FuncList, FollowsTheProductCode)
{
    const FuncListCase &c = GetParam();
    InstallEnv env(0, QString::fromLatin1(c.product));
    QVariantList params;
    // The statement and its parameters are made together: whoever runs the text must bind the list
    // filled here, in this order.
    const QString sql = env.add().GetFuncListSQL(&params);
    EXPECT_TRUE(sql.contains(QString::fromLatin1(c.mustHave))) << sql.toStdString();
    EXPECT_EQ(sql.contains(QStringLiteral("not in (11,12,13)")), c.excludes);
    // The line end belongs to the text, so code that appends to the statement or wraps it starts
    // on a new line.
    EXPECT_TRUE(sql.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(params.size(), c.moduleForm ? 1 : 0);
    // The element form has no parameter, and value(0) on an empty list would give 0, so the value
    // is checked for the module form alone.
    if (c.moduleForm) {
        EXPECT_EQ(params.value(0).toInt(), 1);
    }
    EXPECT_EQ(sql.contains(QStringLiteral("ShortcutName")), c.moduleForm);
}

// The product code selects both the form and the family. PXB-01 gives family 1 and pxb-02 gives 2
// in spite of its lower case, but PXB-05 gives 4, so the family is not simply the number. PXC-01
// shares family 4 and keeps functions 11 to 13; PXD and PXA use the element form.
INSTANTIATE_TEST_SUITE_P(
    Products, FuncList,
    ::testing::Values(FuncListCase{"Pxb01", "PXB-01", "a.FAppType=1 and b.FAppType=1", true, true},
                      FuncListCase{"Pxb02LowerCase", "pxb-02", "a.FAppType=2 and b.FAppType=2", true, true},
                      FuncListCase{"Pxb05", "PXB-05", "a.FAppType=4 and b.FAppType=4", true, true},
                      FuncListCase{"Pxc01", "PXC-01", "a.FAppType=4 and b.FAppType=4", false, true},
                      FuncListCase{"Pxd01", "PXD-01", "from t_MF_FuncElement b,t_MF_SubModule c", false, false},
                      FuncListCase{"Pxa01", "PXA-01", "where c.FID=b.FOrbaSubID", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The world is held by pointer because each test picks its product. A test must call open before
// anything else here, as env is null until then.
struct FuncDesk : ::testing::Test {
    std::unique_ptr<InstallEnv> env;
    void open(const QString &product, int dataBaseType = 0)
    {
        // Assigning without this reset would build the new world first and destroy the old one
        // afterwards, and the old destructor would then clear the application state and settings
        // folder that the new world had just set.
        env.reset(); // one world at a time: each one sets the process's folders
        env = std::make_unique<InstallEnv>(dataBaseType, product, QStringLiteral("12.0"), true);
    }
    QString iconFolder() const { return env->installDir() + QStringLiteral("/Graphics/MainForm/"); }
    QString billPath() const { return env->tempDir() + QStringLiteral("/$Bill.ico"); }
    // The name is given without its extension. The folder exists already, made by the InstallEnv
    // constructor, and the bytes reach the disk when the file object goes out of scope at the end.
    void putIcon(const QString &name, const QByteArray &bytes)
    {
        QFile f(iconFolder() + name + QStringLiteral(".ico"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(FuncDesk, ElementFormItemWithItsIcon)
{
    open(QStringLiteral("PXD-01"));
    putIcon(QStringLiteral("Account"), QByteArrayLiteral("ICONBYTES"));
    ASSERT_TRUE(env->add().AddFuncElementDeskItem(QStringLiteral("Account")));
    const QVariantMap item = DeskItem(*env, QStringLiteral("Account"));
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(item["FCaption"].toString(), QStringLiteral("会计科目"));
    EXPECT_EQ(item["FFuncID"].toString(), QString());
    // The column holds an empty string and not NULL; toString would give the same empty text for
    // both, so the check above cannot tell them apart.
    EXPECT_FALSE(item["FFuncID"].isNull());
    EXPECT_EQ(item["FOpenAction"].toInt(), 0);
    EXPECT_EQ(item["FOpenParam"].toString(), QString());
    EXPECT_EQ(item["FImage"].toByteArray(), QByteArrayLiteral("ICONBYTES"));
    // For an icon found on disk ImagePath names the installed file itself, with no copy in TEMP.
    EXPECT_EQ(item["FInfo"].toString(),
              QStringLiteral("FOrbaIndex=1|FDetailFuncID=101|FSubFuncID=0|FClassName=frmAccount|FFuncType=1|"
                             "FClassParam=|FFuncName=会计科目|FHelpTitle=会计科目|FProjectID=1|FHelpFile=BaseSet.chm|"
                             "ImagePath=")
                  + iconFolder() + QStringLiteral("Account.ico"));
    EXPECT_TRUE(env->host.callsOf(QStringLiteral("FireRaiseError")).empty());
}

TEST_F(FuncDesk, MissingIconFallsBackToTheDefaultFunctionIcon)
{
    open(QStringLiteral("PXD-01"));
    env->db.exec(QStringLiteral("update t_MF_FuncElement set FOrbaIMG='' where FName='Currency'"));
    env->db.exec(QStringLiteral("update t_MF_FuncElement set FOrbaIMG=NULL where FName='Customer'"));
    const QByteArray bill = Resources::Bytes(QStringLiteral("Bill"), QStringLiteral("CUSTOM"));
    // The three names reach the fallback by different ways and must end alike: the embedded Bill
    // icon in FImage and its file in TEMP as ImagePath.
    for (const char *name : {"Currency", "Customer", "Ledger"}) { // empty, null, file missing
        ASSERT_TRUE(env->add().AddFuncElementDeskItem(QString::fromLatin1(name))) << name;
        const QVariantMap item = DeskItem(*env, QString::fromLatin1(name));
        EXPECT_TRUE(item["FInfo"].toString().endsWith(QStringLiteral("|ImagePath=") + billPath())) << name;
        EXPECT_EQ(item["FImage"].toByteArray(), bill) << name;
    }
}

TEST_F(FuncDesk, AFullTemporaryFolderStillGivesTheDefaultFunctionIcon)
{
    open(QStringLiteral("PXD-01"));
    // Set after open, because building the world points TEMP at its own folder.
    ScopedEnv temp("TEMP");
    BlockTemp(temp, env->root());
    ASSERT_TRUE(env->add().AddFuncElementDeskItem(QStringLiteral("Ledger"))); // its icon file is missing
    const QVariantMap item = DeskItem(*env, QStringLiteral("Ledger"));
    // As with apps, the path is left empty when the icon file cannot be written, while FImage
    // still gets the resource's bytes.
    EXPECT_TRUE(item["FInfo"].toString().endsWith(QStringLiteral("|ImagePath=")));
    EXPECT_EQ(item["FImage"].toByteArray(), Resources::Bytes(QStringLiteral("Bill"), QStringLiteral("CUSTOM")));
}

TEST_F(FuncDesk, FunctionWithoutNameIsFoundByItsId)
{
    open(QStringLiteral("PXD-01"));
    // A function whose FName is missing goes by its id as text, so 11 is both the name to ask for
    // and the FName of the item written.
    ASSERT_TRUE(env->add().AddFuncElementDeskItem(QStringLiteral("11")));
    EXPECT_EQ(DeskItem(*env, QStringLiteral("11"))["FCaption"].toString(), QStringLiteral("银行日记账"));
}

TEST_F(FuncDesk, TwoRowsOfOneNameLeaveOneItem)
{
    open(QStringLiteral("PXD-01"));
    // Another item at index 4 makes the index count. The first Voucher row is written at 5; the
    // second replaces it and again gets one past 4, so 5. Had the earlier item still counted, the
    // result would be 6.
    env->db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'Other',4)"));
    ASSERT_TRUE(env->add().AddFuncElementDeskItem(QStringLiteral("Voucher")));
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FName='Voucher'")), 1);
    EXPECT_EQ(DeskItem(*env, QStringLiteral("Voucher"))["FIndex"].toInt(), 5);
}

TEST_F(FuncDesk, BlankOrUnknownNameWritesAndDeletesNothing)
{
    open(QStringLiteral("PXD-01"));
    // Items already stand under both names, so deleting the old item before the function is known
    // to exist would lower the count of 2.
    env->db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'   ',1),(1,'Gone',2)"));
    EXPECT_FALSE(env->add().AddFuncElementDeskItem(QStringLiteral("   ")));
    EXPECT_FALSE(env->add().AddFuncElementDeskItem(QStringLiteral("Gone")));
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem")), 2);
    // An unknown name is an ordinary refusal and is not reported to the frame, unlike a failing
    // statement.
    EXPECT_TRUE(env->host.callsOf(QStringLiteral("FireRaiseError")).empty());
}

TEST_F(FuncDesk, NameWithAQuoteIsOneValue)
{
    open(QStringLiteral("PXD-01"));
    // Taken as text of the statement, this name would match the seeded functions and write items;
    // as one bound value it matches nothing.
    EXPECT_FALSE(env->add().AddFuncElementDeskItem(QStringLiteral("x' or '1'='1")));
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem")), 0);
}

TEST_F(FuncDesk, ModuleFormItemOfTheTradeLine)
{
    open(QStringLiteral("PXB-01"));
    // The module form has its own builder, AddFuncInfoDeskItem, while the PXD-01 tests use
    // AddFuncElementDeskItem.
    ASSERT_TRUE(env->add().AddFuncInfoDeskItem(QStringLiteral("Account")));
    const QVariantMap item = DeskItem(*env, QStringLiteral("Account"));
    EXPECT_EQ(item["FCaption"].toString(), QStringLiteral("会计科目"));
    // No PATH for the edition: the icon folder does not exist, the default icon stands in.
    EXPECT_EQ(item["FInfo"].toString(),
              QStringLiteral("FOrbaIndex=1|FDetailFuncID=101|FSubFuncID=0|FClassName=frmAccount|FFuncType=1|"
                             "FClassParam=|FFuncName=会计科目|FHelpTitle=会计科目|FProjectID=1|FHelpFile=System.chm|"
                             "ImagePath=")
                  + billPath() + QStringLiteral("|FCanRunInInit=1"));
}

TEST_F(FuncDesk, TradeLineLeavesOutTheClosingFunctionsRetailKeepsThem)
{
    // One product shows both halves: Reconcile is refused by the exclusion, while SaleOrder is
    // found, so the refusal does not come from an empty list.
    open(QStringLiteral("PXB-03"));
    EXPECT_FALSE(env->add().AddFuncInfoDeskItem(QStringLiteral("Reconcile")));
    EXPECT_TRUE(env->add().AddFuncInfoDeskItem(QStringLiteral("SaleOrder")));
    // A new world with its own database, so nothing written for the earlier product is carried
    // over.
    open(QStringLiteral("PXC-01"));
    EXPECT_TRUE(env->add().AddFuncInfoDeskItem(QStringLiteral("Reconcile")));
    open(QStringLiteral("PXB-01"));
    EXPECT_FALSE(env->add().AddFuncInfoDeskItem(QStringLiteral("SaleOrder"))); // not of family 1
}

TEST_F(FuncDesk, FunctionInTwoModulesIsWrittenOnce)
{
    open(QStringLiteral("PXB-01"));
    // Places the function in a second module, so the list gives two rows under the name Account.
    env->db.exec(QStringLiteral("insert into t_MF_ModuleFunc values (3,1,1,9)"));
    ASSERT_TRUE(env->add().AddFuncInfoDeskItem(QStringLiteral("Account")));
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FName='Account'")), 1);
    // The item left is the one of the last row the lookup gives: its module place is FOrbaIndex.
    QVariantList params;
    const QString list = env->add().GetFuncListSQL(&params);
    RecordsetPtr rs;
    // The list is wrapped as a derived table and filtered by name or id. Placeholders are bound by
    // position and the list's own one stands inside the parentheses, so the name has to be
    // appended after it.
    ASSERT_TRUE(env->add().Database()->QueryForRead(
        QStringLiteral("select * from (") + list + QStringLiteral(") V where isnull(FName,cast(FID as varchar(30)))=?"),
        rs, params << QStringLiteral("Account")));
    QStringList places;
    for (; !rs->Eof(); rs->MoveNext())
        places << rs->Fields(QStringLiteral("FIndex")).toString();
    // With a single row the check on the last place would prove nothing about which row wins.
    ASSERT_EQ(places.size(), 2) << "one row per module";
    EXPECT_TRUE(DeskItem(*env, QStringLiteral("Account"))["FInfo"].toString().startsWith(
        QStringLiteral("FOrbaIndex=") + places.last() + QLatin1Char('|')));
}

TEST_F(FuncDesk, AccessDialectGivesFalse)
{
    open(QStringLiteral("PXD-01"), 1);
    // The function builders refuse the Access dialect with a plain false, whereas AddHXToDesk
    // works in it.
    EXPECT_FALSE(env->add().AddFuncElementDeskItem(QStringLiteral("Account")));
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem")), 0);
}

TEST_F(FuncDesk, RunTimeErrorIsReportedToTheFrameOnce)
{
    open(QStringLiteral("PXD-01"));
    // The lookup still works and the insert alone is refused, so this drives the error path after
    // the function has been found.
    env->db.exec(QStringLiteral(
        "create trigger no_desk before insert on t_AP_DeskItem begin select raise(abort,'refused'); end"));
    EXPECT_FALSE(env->add().AddFuncElementDeskItem(QStringLiteral("Account")));
    const auto reports = env->host.callsOf(QStringLiteral("FireRaiseError"));
    // Exactly one report: the error must not be raised again by an outer level on its way to the
    // false result.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].object, QStringLiteral("Frame"));
    EXPECT_EQ(reports[0].args.value(1).toString(), QString());
    // The third argument carries the database's own text, here the word the trigger raised.
    EXPECT_TRUE(reports[0].args.value(2).toString().contains(QStringLiteral("refused")));
}

} // namespace
