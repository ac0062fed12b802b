/*
 * Opens the tile's detail and order pages against a local store and checks the addresses
 * requested, the message boxes and what the page's link sets off. The page window is modal, so a
 * mouse press on the tile does not return until that window has gone. Tests therefore queue their
 * work with a timer before they press, and that work runs inside the modal loop and has to end it.
 * What happened is judged afterwards from the store's call lists, the recorded boxes, the host's
 * calls and the database.
 */
#include "TileWorld.h"
#include "catalogue/frmBrowser.h"
#include "platform/webbrowser/WebBrowser.h"
#include "support/MsgBoxRecorder.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int Wait = 60000; // an upper bound for the page and the road, never a pace

// Looks for a visible window that has not been unloaded, so a closed page still waiting for
// deletion does not count. Null after a press therefore shows that the page is gone.
frmBrowser *OpenPage()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *page = qobject_cast<frmBrowser *>(w); page && page->isVisible() && !page->IsUnloaded())
            return page;
    return nullptr;
}

class AppInfoPages : public ::testing::Test {
protected:
    // The recorder is shared by the whole process; without the reset, boxes from an earlier test
    // would be counted here.
    void SetUp() override { MsgBoxRecorder::Global()->Reset(); }

    // Runs act on the page window once it is open and the store has served its page at path; the
    // modal show that the tile starts returns when act has unloaded the window or made it go.
    void WhenPageOpens(const QString &path, const std::function<void(frmBrowser *)> &act)
    {
        // Counted before the press, so requests from earlier pages at the same path cannot pass
        // for the new one.
        const qsizetype before = world.PageCalls(path).size();
        // Must be queued before the press that opens the page, since nothing after that press runs
        // while the window is up. The act is copied into the timer; locals that it refers to stay
        // alive because the test is itself held up in the press.
        QTimer::singleShot(0, &world.frame, [this, path, act, before] {
            frmBrowser *page = nullptr;
            const bool open = QTest::qWaitFor([&] {
                // Looked up anew on each poll, as the window may appear some time before its
                // request reaches the store.
                page = OpenPage();
                return page && world.PageCalls(path).size() > before;
            }, Wait);
            // If the window came but its request did not, it is unloaded all the same; otherwise
            // the modal loop would keep the test hanging instead of letting it fail.
            EXPECT_TRUE(open) << path.toStdString();
            if (open)
                act(page);
            else if (page)
                page->Unload();
        });
    }

    // Clicks the page's link of that id, as the user would.
    static void ClickLink(frmBrowser *page, const char *id)
    {
        QWebEnginePage *web = page->AppBrowser()->View()->page();
        // The script needs the finished document, as the link cannot be found before it exists. On
        // a timeout the page is unloaded so that the waiting press returns.
        const bool loaded = QTest::qWaitFor([&] { return web->url().path() == "/detail" && !web->isLoading(); }, Wait);
        EXPECT_TRUE(loaded);
        if (!loaded) {
            page->Unload();
            return;
        }
        // The script runs asynchronously, so this returns before the click has taken effect. The
        // modal loop goes on until the page closes in response to it.
        page->AppBrowser()->View()->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click();").arg(QLatin1String(id)));
    }

    TileRow DetailRow()
    {
        TileRow row;
        row.url = world.env.store().BaseUrl() + QStringLiteral("/detail?app=1006");
        return row;
    }

    TileWorld world;
};

} // namespace

// The row's own address brings app; the tile appends the eight other keys in a fixed order. The
// version contains a space, an ampersand and an equals sign: unescaped, it would be split and an
// extra key x would turn up in the list.
TEST_F(AppInfoPages, TheDetailAddressCarriesItsEightKeys)
{
    TileRow row = DetailRow();
    row.date = "2024-01-08";
    row.count = "402";
    AppInfo *tile = world.Fill(row);
    tile->SetVersion("1.0 beta&x=1");
    QString title;
    WhenPageOpens("/detail", [&](frmBrowser *page) {
        title = page->windowTitle();
        page->Unload();
    });
    QTest::mousePress(world.Label("lblTitle"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(title, "详细信息");
    const QStringList calls = world.PageCalls("/detail");
    ASSERT_EQ(calls.size(), 1);
    // The recorded calls have to be bare query strings, because a leading path would become part
    // of the first key.
    const QUrlQuery query(calls.first());
    QStringList keys;
    for (const auto &item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{"app", "Sales", "State", "OperateURL", "LoginURL", "Version", "UpdateDate", "appCode",
                                 "appVersion"}));
    struct Case { const char *key; QString value; } cases[] = {
        {"Sales", "402"}, {"State", "2"}, {"OperateURL", "OperateApp"}, {"LoginURL", "LoginIn"},
        {"Version", "1.0 beta&x=1"}, {"UpdateDate", "2024-01-08"}, {"appCode", "PXD-01"}, {"appVersion", "12.0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(query.queryItemValue(c.key, QUrl::FullyDecoded), c.value) << c.key;
    // Ordinary values arrive as they are.
    EXPECT_TRUE(calls.first().contains("&UpdateDate=2024-01-08&appCode=PXD-01&appVersion=12.0"));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
}

// A default row has no detail address, so the press ends in one message box. No ping is recorded,
// which shows that the address is checked before the network.
TEST_F(AppInfoPages, NoDetailAddressSaysSo)
{
    world.Fill(TileRow());
    QTest::mousePress(world.Box("picApp"), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    const MsgBox::Request box = MsgBoxRecorder::Global()->Boxes().first();
    EXPECT_EQ(box.text, "对不起，暂时没有详细页面!");
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.icon(), 0);
    EXPECT_TRUE(world.StoreCalls("/api/ping").isEmpty());

    // Only the left button opens it.
    MsgBoxRecorder::Global()->Reset();
    QTest::mousePress(world.Box("picApp"), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
}

// The link closes the page and starts the same addition that the tile offers. AddApp is set once
// the press has returned, and the rest runs on in the event loop, hence the wait for the Added
// state before caption and user table are read. Adding does not open the app.
TEST_F(AppInfoPages, OperateAppOnTheDetailPageAddsTheApp)
{
    TileRow row = DetailRow();
    row.downloadUrl = world.PublishApp("1006");
    AppInfo *tile = world.Fill(row);
    WhenPageOpens("/detail", [&](frmBrowser *page) { ClickLink(page, "operate"); });
    QTest::mousePress(world.Box("picApp"), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(OpenPage(), nullptr);
    ASSERT_NE(tile->AddApp(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Added; }, Wait))
        << MsgBoxRecorder::Global()->Texts().join('|').toStdString();
    EXPECT_EQ(tile->AddButton()->Caption, "已添加");
    EXPECT_EQ(world.env.db.count("t_AP_UserApp", "FAppID='1006' and FUserID=1"), 1);
    EXPECT_TRUE(world.env.host.callsOf("OpenApp").empty());
}

// For an added app the link opens it, even with an update pending. A download address is supplied
// on purpose: AddApp staying null shows that it was not used.
TEST_F(AppInfoPages, OperateAppOnAnAddedAppOpensIt)
{
    struct Case { const char *name; bool update; } cases[] = {{"added", false}, {"added, with an update", true}};
    for (const auto &c : cases) {
        // Cleared for each case, or the second would also find the first one's OpenApp call in the
        // list.
        world.env.host.clearCalls();
        TileRow row = DetailRow();
        row.added = true;
        row.update = c.update;
        row.downloadUrl = world.PublishApp("1006");
        AppInfo *tile = world.Fill(row);
        WhenPageOpens("/detail", [&](frmBrowser *page) { ClickLink(page, "operate"); });
        QTest::mousePress(world.Label("lblTitle"), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(OpenPage(), nullptr) << c.name;
        EXPECT_EQ(world.env.host.callTexts().filter("OpenApp"), QStringList{"Tab.OpenApp(1006)"}) << c.name;
        EXPECT_EQ(tile->AddApp(), nullptr) << c.name;
    }
}

// The add button of a paid app leads to its order page and starts no download. Closing the page
// without ordering leaves the caption as it was.
TEST_F(AppInfoPages, APaidAppOpensItsOrderPage)
{
    TileRow row;
    row.free = false;
    row.price = "98.00";
    row.orderUrl = world.env.store().BaseUrl() + "/order?app=1003";
    AppInfo *tile = world.Fill(row);
    QString title;
    WhenPageOpens("/order", [&](frmBrowser *page) {
        title = page->windowTitle();
        page->Unload();
    });
    world.Click("picBtnAdd");
    EXPECT_EQ(title, "购买意向提交");
    EXPECT_EQ(world.PageCalls("/order").size(), 1);
    EXPECT_EQ(tile->AddApp(), nullptr);
    EXPECT_EQ(tile->AddButton()->Caption, "提交购买意向");

    // Without an order address: the network check, then nothing.
    row.orderUrl.clear();
    tile = world.Fill(row);
    // Taken just before the second click so that earlier pings are left out. The order count stays
    // at 1, which is still the visit from the first part.
    const qsizetype pings = world.StoreCalls("/api/ping").size();
    world.Click("picBtnAdd");
    EXPECT_EQ(world.StoreCalls("/api/ping").size(), pings + 1);
    EXPECT_EQ(world.PageCalls("/order").size(), 1);
    EXPECT_EQ(OpenPage(), nullptr);
}

// The port has no listener, so the store never records a request; WhenPageOpens would wait for one
// in vain, and the timer here looks for the window alone. The failed load must be silent: a page
// opens, with no message box and no error raised to the host.
TEST_F(AppInfoPages, ADetailAddressThatDoesNotAnswerOpensAnEmptyPage)
{
    TileRow row;
    row.url = QStringLiteral("http://127.0.0.1:%1/detail?app=1006").arg(StoreFixture::ClosedLoopbackPort());
    world.Fill(row);
    bool shown = false;
    QTimer::singleShot(0, &world.frame, [&] {
        frmBrowser *page = nullptr;
        shown = QTest::qWaitFor([&] { return (page = OpenPage()) != nullptr; }, Wait);
        if (!shown)
            return;
        // Waits for the load to give up before closing, so that the checks after the press cover
        // the failure itself and not merely a page closed early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->AppBrowser()->View()->page()->isLoading(); }, Wait));
        page->Unload();
    });
    QTest::mousePress(world.Label("lblTitle"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    EXPECT_TRUE(world.env.host.callsOf("FireRaiseError").empty());
}
