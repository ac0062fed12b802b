#include "TileWorld.h"
#include "download/CDLTasks.h"
#include "install/clsAddApp.h"
#include "resources/Resources.h"
#include "shared/modGlobal.h"
#include "support/MsgBoxRecorder.h"
#include "support/RarFixtures.h"
#include "support/ScopedEnv.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int Wait = 60000; // an upper bound for the road's events, never a pace

class AppInfoAdd : public ::testing::Test {
protected:
    void SetUp() override { MsgBoxRecorder::Global()->Reset(); }

    // A free app whose package is large and, while the store is slow, loads for minutes.
    AppInfo *SlowTile(const QString &id = QStringLiteral("1006"))
    {
        auto entries = InstallEnv::Package(id);
        entries.push_back(RarFixtures::File(QStringLiteral("data.bin"), QByteArray(300000, 'd')));
        const QString url = world.env.publish(id, entries);
        world.env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"), {url, id});
        world.env.store().Server().SetSlowBody(2000);
        TileRow row;
        row.id = id;
        row.downloadUrl = url;
        row.image = Resources::Bytes(QStringLiteral("BILL"), QStringLiteral("CUSTOM"));
        return world.Fill(row);
    }
    QString Status() const { return world.Label("lblDownLoad")->text(); }
    int Tasks(AppInfo *tile, const QString &id) const
    {
        return tile->AddApp() ? tile->AddApp()->DLs()->Find(id, QString()) : -1;
    }

    TileWorld world;
};

} // namespace

TEST_F(AppInfoAdd, PackageAddressesThatAreNoArchiveAreRefused)
{
    struct Case { const char *name; QString url; } cases[] = {
        {"empty", ""},
        {"blanks only", "   "},
        {"another ending", "http://127.0.0.1:1/1006.zip"},
        {"rar inside the name", "http://127.0.0.1:1/1006.rar.txt"},
    };
    for (const auto &c : cases) {
        MsgBoxRecorder::Global()->Reset();
        TileRow row;
        row.downloadUrl = c.url;
        AppInfo *tile = world.Fill(row);
        world.Click("picBtnAdd");
        ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1) << c.name;
        const MsgBox::Request box = MsgBoxRecorder::Global()->Boxes().first();
        EXPECT_EQ(box.text, "下载失败!") << c.name;
        EXPECT_EQ(box.title, "提示") << c.name;
        EXPECT_EQ(box.icon(), MsgBox::Exclamation) << c.name;
        EXPECT_FALSE(world.Panel()->isVisible()) << c.name;
        EXPECT_EQ(tile->AddButton()->Caption, "添加") << c.name;
        EXPECT_EQ(tile->AddApp(), nullptr) << c.name;
        EXPECT_EQ(tile->DownState(), AppInfo::Idle) << c.name;
    }
}

TEST_F(AppInfoAdd, AnAddedAppIsNotAddedAgainButAnUpdateIs)
{
    TileRow row;
    row.added = true;
    world.Fill(row);
    world.Click("picBtnAdd");
    EXPECT_TRUE(world.StoreCalls("/api/ping").isEmpty()); // not even a network check
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());

    row.update = true;
    world.Fill(row); // no package address: the update is tried and refused
    world.Click("picBtnAdd");
    EXPECT_EQ(world.StoreCalls("/api/ping").size(), 1);
    EXPECT_EQ(MsgBoxRecorder::Global()->Texts(), QStringList{"下载失败!"});
}

TEST_F(AppInfoAdd, NoNetworkRestoresTheButtonSilently)
{
    world.domain.Set(QStringLiteral("http://127.0.0.1:%1").arg(StoreFixture::ClosedLoopbackPort()));
    TileRow row;
    row.downloadUrl = world.PublishApp("1006");
    AppInfo *tile = world.Fill(row);
    world.Click("picBtnAdd");
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_FALSE(world.Panel()->isVisible());
    EXPECT_EQ(tile->AddButton()->Caption, "添加");
    EXPECT_EQ(tile->AddApp(), nullptr);
}

TEST_F(AppInfoAdd, AddPauseContinueAndCompleteByClicks)
{
    AppInfo *tile = SlowTile();
    tile->SetDownloadURL("  " + tile->DownloadURL().replace(".rar", ".RAR") + " ");
    world.Click("picBtnAdd");
    ASSERT_NE(tile->AddApp(), nullptr);
    EXPECT_EQ(tile->DownloadURL(), tile->DownloadURL().trimmed());
    EXPECT_TRUE(world.Panel()->isVisible());
    EXPECT_EQ(tile->DownState(), AppInfo::Connecting);
    EXPECT_EQ(Status(), "正在创建连接");
    EXPECT_EQ(world.Box("picContinueOrPause")->toolTip(), "暂停");
    EXPECT_EQ(world.Label("lblRate")->text(), "0%");

    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, Wait));
    EXPECT_TRUE(Status().endsWith("byte/秒") || Status().endsWith("KB/秒")) << Status().toStdString();
    world.Shot("tile-downloading");

    world.Click("picContinueOrPause"); // pause
    EXPECT_EQ(tile->DownState(), AppInfo::Paused);
    EXPECT_EQ(Status(), "暂停中");
    EXPECT_EQ(world.Box("picContinueOrPause")->toolTip(), "继续");
    EXPECT_EQ(Tasks(tile, "1006"), -1);
    EXPECT_TRUE(world.Panel()->isVisible());

    world.env.store().Server().SetSlowBody(0);
    world.Click("picContinueOrPause"); // continue: a new add of the app
    EXPECT_EQ(tile->DownState(), AppInfo::Connecting);
    EXPECT_EQ(Status(), "正在创建连接");
    EXPECT_EQ(world.Box("picContinueOrPause")->toolTip(), "暂停");

    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Added; }, Wait))
        << MsgBoxRecorder::Global()->Texts().join('|').toStdString();
    EXPECT_TRUE(tile->IsAdded());
    EXPECT_FALSE(world.Panel()->isVisible());
    EXPECT_EQ(tile->AddButton()->Caption, "已添加");
    EXPECT_EQ(App().PendingAppChanges, 1);
    EXPECT_TRUE(world.env.refreshedPages().contains("Desktop"));
    EXPECT_EQ(world.env.db.count("t_AP_UserApp", "FAppID='1006' and FUserID=1"), 1);
    EXPECT_EQ(world.StoreCalls("/api/sales"), QStringList{"code=HX_Asset&count=1"});
    // The finished task was marked as trash and goes with the next start.
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    world.Shot("tile-added");

    // Opening the added app from its detail page is the host's business, not another add.
    world.Click("picBtnAdd");
    EXPECT_EQ(tile->DownState(), AppInfo::Added);
}

TEST_F(AppInfoAdd, CancelStopsTheDownloadAndResetsTheTile)
{
    AppInfo *tile = SlowTile();
    world.Click("picBtnAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, Wait));
    world.Click("picCancel");
    EXPECT_EQ(tile->DownState(), AppInfo::Idle);
    EXPECT_FALSE(world.Panel()->isVisible());
    EXPECT_EQ(tile->AddButton()->Caption, "添加");
    EXPECT_EQ(Tasks(tile, "1006"), -1);
    EXPECT_FALSE(tile->IsAdded());
}

TEST_F(AppInfoAdd, ThePanelShowsSpeedAndProgress)
{
    AppInfo *tile = SlowTile();
    world.Click("picBtnAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, Wait));
    clsAddApp *add = tile->AddApp();
    QLabel *rate = world.Label("lblRate");
    QLabel *fill = world.Label("lblPercent");
    QWidget *frame = fill->parentWidget()->findChild<QWidget *>("shpRectangle");
    ASSERT_NE(frame, nullptr);

    struct Case { qint32 size, done, speed; QString speedText, percent; int fillPx; } cases[] = {
        {1000, 456, 512, "512byte/秒", "46%", qRound(frame->width() * 0.456)},
        {1000, 1000, 1536, "1.50KB/秒", "100%", frame->width()},
        {1000, 125, 2097152, "2048.00KB/秒", "12%", qRound(frame->width() * 0.125)},
        {1000, 2000, 100, "100byte/秒", "12%", qRound(frame->width() * 0.125)}, // more than the file: speed only
        {0, 0, 1023, "1023byte/秒", "12%", qRound(frame->width() * 0.125)},     // no size yet: speed only
    };
    for (const auto &c : cases) {
        Q_EMIT add->DownRate(c.size, c.done, c.speed);
        EXPECT_EQ(Status(), c.speedText);
        EXPECT_EQ(rate->text(), c.percent) << c.speedText.toStdString();
        EXPECT_NEAR(fill->width(), c.fillPx, 1) << c.speedText.toStdString();
    }
    Q_EMIT add->DownRate(1000, 456, 512);
    world.Shot("tile-downloading-46");
}

TEST_F(AppInfoAdd, AFailedInstallShowsItsMessageAndResetsTheTile)
{
    const QString url = world.env.publishBytes("1009.rar", QByteArray("this is no archive at all"));
    world.env.db.exec("update t_AP_Application set FDownloadURL=? where FID='1009'", {url});
    TileRow row;
    row.id = "1009";
    row.code = "HX_SmsNotice";
    row.downloadUrl = url;
    AppInfo *tile = world.Fill(row);
    world.Click("picBtnAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MsgBoxRecorder::Global()->Boxes().isEmpty(); }, Wait));
    const MsgBox::Request box = MsgBoxRecorder::Global()->Boxes().last();
    EXPECT_EQ(box.title, "青岚提示");
    EXPECT_EQ(box.icon(), MsgBox::Critical);
    EXPECT_FALSE(tile->IsAdded());
    EXPECT_EQ(tile->DownState(), AppInfo::Idle);
    EXPECT_FALSE(world.Panel()->isVisible());
    EXPECT_EQ(tile->AddButton()->Caption, "添加");
    EXPECT_TRUE(world.StoreCalls("/api/sales").isEmpty());
    EXPECT_EQ(App().PendingAppChanges, 0);
}

TEST_F(AppInfoAdd, ACompletionOfAnotherAppReportsItsSaleAndLeavesTheTile)
{
    AppInfo *tile = SlowTile();
    tile->SetIsUpdateItem(true);
    tile->RefreshUI();
    world.Click("picBtnAdd");
    ASSERT_NE(tile->AddApp(), nullptr);
    QSignalSpy updated(tile, &AppInfo::UpdateCompleted);
    bool ok = true, trash = false;
    QString message, other = "1007";
    Q_EMIT tile->AddApp()->Completed(ok, message, other, trash);
    EXPECT_TRUE(trash);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(App().PendingAppChanges, 1);
    EXPECT_TRUE(world.env.refreshedPages().contains("Desktop"));
    EXPECT_EQ(world.StoreCalls("/api/sales"), QStringList{"code=HX_TaxCal&count=1"});
    EXPECT_TRUE(world.Panel()->isVisible());
    EXPECT_NE(tile->DownState(), AppInfo::Added);

    // An ID that the catalogue does not know reports nothing; an empty message still gets its box.
    QString unknown = "9999";
    ok = false;
    trash = false;
    Q_EMIT tile->AddApp()->Completed(ok, message, unknown, trash);
    EXPECT_TRUE(trash);
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes().first().text, QString());
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes().first().title, "青岚提示");
    EXPECT_TRUE(world.Panel()->isVisible()); // not the tile's own app
    EXPECT_EQ(world.StoreCalls("/api/sales").size(), 1);
}

TEST_F(AppInfoAdd, ThePageClosingPausesTheDownload)
{
    AppInfo *tile = SlowTile();
    world.Click("picBtnAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, Wait));
    tile->PauseDownload();
    EXPECT_EQ(tile->DownState(), AppInfo::Paused);
    EXPECT_EQ(Tasks(tile, "1006"), -1);
    tile->PauseDownload(); // paused already: nothing
    EXPECT_EQ(tile->DownState(), AppInfo::Paused);
    tile->Terminate();
    EXPECT_EQ(tile->AddApp(), nullptr);
}

TEST_F(AppInfoAdd, AFullTemporaryFolderDoesNotStopTheAdd)
{
    AppInfo *tile = SlowTile();
    // A folder that cannot take a file, for any user: its parent is a file.
    QFile blocker(world.env.root() + QStringLiteral("/full"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv temp("TEMP", blocker.fileName() + QStringLiteral("/tmp"));

    world.Click("picBtnAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, Wait));
    EXPECT_FALSE(world.Box("picContinueOrPause")->Image().isNull()) << "the pause picture still shows";
    world.Shot("tile-full-temp-downloading");
    world.Click("picContinueOrPause");
    EXPECT_EQ(tile->DownState(), AppInfo::Paused);
    EXPECT_EQ(Status(), QStringLiteral("暂停中"));
    EXPECT_EQ(Tasks(tile, "1006"), -1);
    EXPECT_TRUE(world.env.host.callsOf("FireRaiseError").empty());

    world.env.store().Server().SetSlowBody(0);
    world.Click("picContinueOrPause");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Added; }, Wait));
    EXPECT_EQ(tile->AddButton()->Caption, "已添加");
    EXPECT_TRUE(world.env.host.callsOf("FireRaiseError").empty());
}

TEST_F(AppInfoAdd, AnErrorOfTheAddGoesToTheHostWithoutASource)
{
    TileRow row;
    row.downloadUrl = world.PublishApp("1006");
    AppInfo *tile = world.Fill(row);
    world.env.host.tab->hasFrame = false;
    world.Click("picBtnAdd");
    const auto raised = world.env.host.callsOf("FireRaiseError");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.front().args.value(0).toInt(), 91);
    EXPECT_EQ(raised.front().args.value(1).toString(), QString());
    EXPECT_EQ(tile->DownState(), AppInfo::Idle);
}
