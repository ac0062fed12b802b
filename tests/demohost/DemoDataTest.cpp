#include "demohost/demo/DemoData.h"

#include "support/FakeHost.h"
#include "support/TempCompanyDb.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemoDataTest : public ::testing::Test {
protected:
    std::unique_ptr<FakeFuncViewItem> appItem(const QString &code, const QString &id)
    {
        auto item = std::make_unique<FakeFuncViewItem>(code);
        item->SetName(code);
        item->SetCaption(QStringLiteral("考勤助手"));
        item->SetInfo("FID", id);
        item->SetInfo("FProductCode", code);
        item->SetInfo("FDownloadURL", "http://127.0.0.1:18620/packages/" + id + ".rar");
        item->SetInfo("FOpenAction", "1");
        item->SetInfo("FOpenParam", "attend.exe");
        item->SetInfo("ImagePath", m_picture);
        item->SetInfo("ExistsDesk", 0);
        return item;
    }
    void SetUp() override
    {
        m_picture = m_dir.filePath("pic.bmp");
        QFile f(m_picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("BM-picture-bytes"));
    }
    QTemporaryDir m_dir;
    TempCompanyDb m_db;
    QString m_picture;
    DemoData m_data{m_db.path(), m_dir.filePath("host.db"), "7"};
};

TEST_F(DemoDataTest, AddDeskItemWritesTheUsersRowFromTheItem)
{
    auto item = appItem("HX_Attend", "1001");
    ASSERT_TRUE(m_data.AddDeskItem(item.get()));
    const auto rows = m_db.rows("select * from t_AP_DeskItem");
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap &row = rows.first();
    EXPECT_EQ(row["FUserID"].toInt(), 7);
    EXPECT_EQ(row["FName"].toString(), "HX_Attend");
    EXPECT_EQ(row["FFuncID"].toString(), "HX_Attend");
    EXPECT_EQ(row["FCaption"].toString(), QString::fromUtf8("考勤助手"));
    EXPECT_EQ(row["FOpenAction"].toInt(), 1);
    EXPECT_EQ(row["FOpenParam"].toString(), "attend.exe");
    EXPECT_EQ(row["FImage"].toByteArray(), QByteArray("BM-picture-bytes"));
    EXPECT_EQ(row["FIndex"].toInt(), 1);
    // The app form of FInfo, in its order; the pane's own "ExistsDesk" stays out.
    EXPECT_EQ(row["FInfo"].toString(), "FID=1001|FProductCode=HX_Attend|FDownloadURL=http://127.0.0.1:18620/packages/1001.rar"
                                       "|FOpenAction=1|FOpenParam=attend.exe|ImagePath=" + m_picture);
}

TEST_F(DemoDataTest, AnAppItemKeepsItsOwnPictureOverTheDefaultIconOfItsImagePath)
{
    auto item = appItem("HX_Invoice", "1002");
    QImage own(8, 8, QImage::Format_RGB32);
    own.fill(QColor(212, 175, 55));
    item->SetPicture(own);
    ASSERT_TRUE(m_data.AddDeskItem(item.get()));
    const QImage stored = QImage::fromData(m_db.rows("select FImage from t_AP_DeskItem").value(0)["FImage"].toByteArray());
    ASSERT_FALSE(stored.isNull()) << "the default icon's bytes were stored in its place";
    EXPECT_EQ(stored.size(), own.size());
    EXPECT_EQ(stored.pixelColor(4, 4), QColor(212, 175, 55));
}

TEST_F(DemoDataTest, HostFunctionItemGetsTheFunctionFormAndNoFuncId)
{
    FakeFuncViewItem item("Voucher");
    item.SetName("Voucher");
    item.SetCaption("凭证录入");
    const QStringList keys = {"FOrbaIndex", "FDetailFuncID", "FSubFuncID", "FClassName", "FFuncType", "FClassParam",
                              "FFuncName", "FHelpTitle", "FProjectID", "FHelpFile", "ImagePath", "FCanRunInInit"};
    for (const QString &key : keys)
        item.SetInfo(key, key == "ImagePath" ? QString() : key.toLower());
    ASSERT_TRUE(m_data.AddDeskItem(&item));
    const auto row = m_db.rows("select FFuncID, FInfo, FImage from t_AP_DeskItem").value(0);
    EXPECT_EQ(row["FFuncID"].toString(), "");
    EXPECT_EQ(row["FInfo"].toString().toStdString(), "FOrbaIndex=forbaindex|FDetailFuncID=fdetailfuncid|FSubFuncID=fsubfuncid"
                                       "|FClassName=fclassname|FFuncType=ffunctype|FClassParam=fclassparam|FFuncName=ffuncname"
                                       "|FHelpTitle=fhelptitle|FProjectID=fprojectid|FHelpFile=fhelpfile|ImagePath="
                                       "|FCanRunInInit=fcanrunininit");
    EXPECT_FALSE(row["FImage"].isValid()); // no picture file and no picture
}

TEST_F(DemoDataTest, AddingAgainReplacesTheRowAndMovesItToTheEnd)
{
    auto attend = appItem("HX_Attend", "1001");
    auto invoice = appItem("HX_Invoice", "1002");
    ASSERT_TRUE(m_data.AddDeskItem(attend.get()));
    ASSERT_TRUE(m_data.AddDeskItem(invoice.get()));
    ASSERT_TRUE(m_data.AddDeskItem(attend.get()));
    const auto rows = m_db.rows("select FName, FIndex from t_AP_DeskItem where FUserID = 7 order by FIndex");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["FName"].toString(), "HX_Invoice");
    EXPECT_EQ(rows[1]["FName"].toString(), "HX_Attend");
    EXPECT_EQ(rows[1]["FIndex"].toInt(), 3);
}

TEST_F(DemoDataTest, RemoveDeskItemTakesOffOnlyTheUsersRow)
{
    m_db.exec("insert into t_AP_DeskItem (FUserID, FName) values (8, 'HX_Attend')");
    auto item = appItem("HX_Attend", "1001");
    ASSERT_TRUE(m_data.AddDeskItem(item.get()));
    EXPECT_TRUE(m_data.RemoveDeskItem(item.get()));
    EXPECT_EQ(m_db.count("t_AP_DeskItem", "FUserID = 7"), 0);
    EXPECT_EQ(m_db.count("t_AP_DeskItem", "FUserID = 8"), 1);
    // Already off the desk: still a success, so the caller may delete its own rows.
    EXPECT_TRUE(m_data.RemoveDeskItem(item.get()));
}

TEST_F(DemoDataTest, ItemWithoutNameFallsBackToItsKeyOrIsRefused)
{
    FakeFuncViewItem keyed("SeqBook");
    EXPECT_TRUE(m_data.AddDeskItem(&keyed));
    EXPECT_EQ(m_db.count("t_AP_DeskItem", "FName = 'SeqBook'"), 1);
    FakeFuncViewItem nameless;
    EXPECT_FALSE(m_data.AddDeskItem(&nameless));
    EXPECT_FALSE(m_data.AddDeskItem(nullptr));
    EXPECT_FALSE(m_data.RemoveDeskItem(nullptr));
}

TEST_F(DemoDataTest, NamesWithQuotesAreValuesNotStatementText)
{
    auto item = appItem("x'; drop table t_AP_DeskItem; --", "1001");
    ASSERT_TRUE(m_data.AddDeskItem(item.get()));
    EXPECT_EQ(m_db.count("t_AP_DeskItem", "FName = ?", {"x'; drop table t_AP_DeskItem; --"}), 1);
    EXPECT_TRUE(m_data.RemoveDeskItem(item.get()));
    EXPECT_EQ(m_db.count("t_AP_DeskItem"), 0);
}

TEST_F(DemoDataTest, UsageLogAndActionsAreKeptInOrder)
{
    m_data.WriteAppLog("HX_Attend", "添加应用", QVariant());
    m_data.WriteAppLog("HX_Invoice", "删除发票助手", 0);
    m_data.ReportAction("C001C005", "LinkMenu_考勤助手");
    const auto log = m_data.UsageLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].funcKey, "HX_Attend");
    EXPECT_EQ(log[0].text, QString::fromUtf8("添加应用"));
    EXPECT_EQ(log[0].visitPos, "");
    EXPECT_EQ(log[1].visitPos, "0");
    EXPECT_EQ(log[1].userId, "7");
    EXPECT_TRUE(log[1].time.isValid());
    const auto actions = m_data.Actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].funcCode, "C001C005");
    EXPECT_EQ(actions[0].text, QString::fromUtf8("LinkMenu_考勤助手"));
}

TEST(DemoDataFailure, AnUnopenableDatabaseGivesFalseAndTheReason)
{
    QTemporaryDir dir;
    DemoData data(dir.filePath("no/such/folder/company.db"), dir.filePath("host.db"), "1");
    FakeFuncViewItem item("SeqBook");
    EXPECT_FALSE(data.AddDeskItem(&item));
    EXPECT_FALSE(data.RemoveDeskItem(&item));
    EXPECT_FALSE(data.lastError().isEmpty());
}

TEST(DemoDataFailure, ADatabaseWithoutTheTablesGivesFalse)
{
    QTemporaryDir dir;
    DemoData data(dir.filePath("empty.db"), dir.filePath("host.db"), "1");
    FakeFuncViewItem item("SeqBook");
    EXPECT_FALSE(data.AddDeskItem(&item));
    EXPECT_TRUE(data.lastError().contains("t_AP_DeskItem")) << data.lastError().toStdString();
}

} // namespace
