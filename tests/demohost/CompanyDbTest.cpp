#include "demohost/db/CompanyDb.h"
#include "demohost/db/DemoStore.h"
#include "support/TempCompanyDb.h"

#include <QImage>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

const QStringList kHostTables = {
    "t_AP_Application", "t_AP_AppGroup", "t_AP_UserApp", "t_AP_UserAppGroup", "t_AP_PreferApp",
    "t_AP_DeskItem", "t_AP_LogFunction", "t_MF_SubModule", "t_MF_FuncElement", "t_MF_FuncInfo",
    "t_MF_ModuleFunc", "t_MF_TableItem", "t_UserMainIsShow"};

TEST(CompanyDb, EmptyDatabaseHasEveryHostTableAndNoRows)
{
    TempCompanyDb db;
    ASSERT_TRUE(db.isValid());
    EXPECT_EQ(db.connectString(), "Provider=SQLite;Data Source=" + db.path());
    for (const QString &table : kHostTables)
        EXPECT_EQ(db.count(table), 0) << table.toStdString();
}

TEST(CompanyDb, FixtureKeepsTheDialectItWasGiven)
{
    TempCompanyDb access(1);
    EXPECT_EQ(access.dataBaseType(), 1);
    EXPECT_EQ(TempCompanyDb().dataBaseType(), 0);
}

TEST(CompanyDb, DeskItemGetsItsIdWhenInsertedWithoutOne)
{
    TempCompanyDb db;
    ASSERT_TRUE(db.exec("insert into t_AP_DeskItem (FUserID, FName, FImage) values (?, ?, ?)",
                        {7, "HX_Attend", QByteArray("\x89PNG", 4)}));
    ASSERT_TRUE(db.exec("insert into t_AP_DeskItem (FUserID, FName) values (?, ?)", {7, "Voucher"}));
    const auto items = db.rows("select FItemID, FName, FImage from t_AP_DeskItem order by FItemID");
    ASSERT_EQ(items.size(), 2);
    EXPECT_NE(items[0]["FItemID"], items[1]["FItemID"]);
    EXPECT_EQ(items[0]["FImage"].toByteArray(), QByteArray("\x89PNG", 4));
    EXPECT_FALSE(items[1]["FImage"].isValid()); // null stays null
}

TEST(CompanyDb, CatalogueKeyIsUniqueButMayBeNull)
{
    TempCompanyDb db;
    ASSERT_TRUE(db.exec("insert into t_AP_Application (FID, FCaption) values (?, ?)", {QVariant(), "no id"}));
    ASSERT_TRUE(db.exec("insert into t_AP_Application (FID, FCaption) values (?, ?)", {"1001", "a"}));
    EXPECT_EQ(db.count("t_AP_Application", "FID is null"), 1);
    // A second row of the same ID is refused (the fixture reports the driver's text as a failure).
    EXPECT_NONFATAL_FAILURE(db.exec("insert into t_AP_Application (FID) values ('1001')"), "UNIQUE");
}

TEST(CompanyDb, CreatingOverAnExistingDatabaseFailsAndLeavesItIntact)
{
    TempCompanyDb db(0, true);
    const int apps = db.count("t_AP_Application");
    QString error;
    EXPECT_FALSE(CreateCompanyDatabase(db.path(), true, &error));
    EXPECT_TRUE(error.contains("already exists")) << error.toStdString();
    EXPECT_EQ(db.count("t_AP_Application"), apps);
}

TEST(CompanyDb, ScriptSplitterSkipsCommentsAndKeepsMultiLineStatements)
{
    const QStringList parts = SplitSqlScript("-- note\ncreate table a (\n  x int\n);\n\ninsert into a values (1);\n");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], "create table a (\nx int\n)");
    EXPECT_EQ(parts[1], "insert into a values (1)");
}

TEST(CompanyDbSeed, CatalogueGroupsAndAppsAsTheDemoNeedsThem)
{
    TempCompanyDb db(0, true);
    ASSERT_TRUE(db.isValid());
    for (const char *name : {"公共应用", "服务应用", "产品应用"})
        EXPECT_EQ(db.count("t_AP_AppGroup", "FGroupName = ?", {QString::fromUtf8(name)}), 1) << name;
    EXPECT_GE(db.count("t_AP_Application"), 15);
    EXPECT_GE(db.count("t_AP_Application", "FIsFree = 1"), 1);
    EXPECT_GE(db.count("t_AP_Application", "FIsFree = 0"), 1);
    EXPECT_EQ(db.count("t_AP_Application", "FIsTest = 1"), 1);
    EXPECT_GE(db.count("t_AP_Application", "FCurrentDate is not null and FCurrentDate < FUpdateDate"), 1);
    // Every app belongs to a group that exists.
    EXPECT_EQ(db.count("t_AP_Application a", "not exists (select 1 from t_AP_AppGroup g where g.FGroupID = a.FGroupID)"), 0);
}

TEST(CompanyDbSeed, EveryAppHasAPictureAndAStoreAddress)
{
    TempCompanyDb db(0, true);
    for (const QVariantMap &app : db.rows("select FID, FImage, FDownloadURL, FDetailURL, FIsFree, FOrderURL from t_AP_Application")) {
        const QString id = app["FID"].toString();
        const QImage picture = QImage::fromData(app["FImage"].toByteArray(), "PNG");
        EXPECT_FALSE(picture.isNull()) << id.toStdString();
        EXPECT_EQ(app["FDownloadURL"].toString(), QString("http://127.0.0.1:18620/packages/%1.rar").arg(id));
        EXPECT_TRUE(app["FDownloadURL"].toString().endsWith(".rar"));
        EXPECT_TRUE(app["FDetailURL"].toString().startsWith(DemoStore::BaseUrl()));
        // Only paid apps have an order page.
        EXPECT_EQ(app["FOrderURL"].toString().isEmpty(), app["FIsFree"].toInt() == 1) << id.toStdString();
    }
}

TEST(CompanyDbSeed, PicturesDifferFromAppToApp)
{
    TempCompanyDb db(0, true);
    const auto pictures = db.rows("select distinct FImage from t_AP_Application");
    EXPECT_EQ(pictures.size(), db.count("t_AP_Application"));
}

TEST(CompanyDbSeed, TemplateUserGroupsAndPreferences)
{
    TempCompanyDb db(0, true);
    // Each user-app group of the template user files the catalogue group of the same ID.
    EXPECT_EQ(db.count("t_AP_UserAppGroup", "FUserID = 0 and FType in (1, 2, 3) and FGroupID = FType"), 3);
    EXPECT_GE(db.count("t_AP_PreferApp", "FUserID = 0 and FAppType = 0 and FIsLocal = 1"), 1);
    EXPECT_GE(db.count("t_AP_PreferApp", "FUserID = 0 and FAppType = 1"), 1);
    // Online defaults and host-integrated apps name catalogue codes.
    EXPECT_EQ(db.count("t_AP_PreferApp p", "FIsLocal = 0 and not exists (select 1 from t_AP_Application a where a.FName = p.FName)"), 0);
}

} // namespace
