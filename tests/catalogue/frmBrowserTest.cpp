// The page browser window with a real web view against the store on loopback.
#include "catalogue/frmBrowser.h"
#include "platform/webbrowser/WebBrowser.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "support/StoreFixture.h"
#include "support/webview/RunScript.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Upper limit in milliseconds. The waits end as soon as their condition holds, so only a failing
// one takes this long.
constexpr int kWait = 30000;

QVariant Evaluate(frmBrowser &w, const QString &script)
{
    return RunScript(w.AppBrowser()->View()->page(), script);
}

// Owns the store, the fake host and one browser window for each test. Tests set the URL, then do
// their work inside the modal show, because ShowModal does not return until the window is
// unloaded. The window can be destroyed during a test, so it is held in a QPointer and checked
// before late use.
class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppState();
        App().objTab = host.tab;
        domain.Set(store.BaseUrl());
        // Created after the host tab and the service domain are set, so the window finds both from
        // the start.
        window = new frmBrowser;
        QObject::connect(window->AppBrowser(), &WebBrowser::DocumentComplete, window,
                         [this](const QString &url) { completed << url; });
        // Visibility has to be noted inside the handler; once the modal show returns, the window
        // is unloaded and can no longer be asked.
        QObject::connect(window, &frmBrowser::oEventDoAct, window, [this] {
            ++doActs;
            visibleAtDoAct = window->isVisible();
        });
        host.login->onShowLogin = [this] {
            visibleAtShowLogin = window && window->isVisible();
        };
    }
    void TearDown() override
    {
        // Covers tests that stop before their own Unload. The deletion is run here, while the
        // store and the host that the window uses still exist.
        if (window)
            window->Unload();
        Settle();
        ResetAppState();
    }
    // Runs queued deletions only; other pending events stay in the queue.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString DetailUrl(const QString &app) const
    {
        // OperateURL and LoginURL become the targets of the page's "operate" and "login" links.
        // Their names, OperateApp and LoginIn, are the segments the window reacts to.
        return store.BaseUrl() + "/detail?app=" + app
               + "&Sales=12&State=0&OperateURL=OperateApp&LoginURL=LoginIn&Version=1.2&UpdateDate=2024-05-12"
                 "&appCode=HX_Attend&appVersion=1.0";
    }
    // The owner's use: show modally; inside runs within the modal show. True when ShowModal returned.
    bool RunModal(const std::function<void()> &inside)
    {
        bool insideRan = false;
        // The timer fires only once the modal loop is running, which lets the steps work while
        // ShowModal blocks. They must end with the window unloaded, or this call never returns.
        // Capturing by reference is fine because the locals outlive that loop.
        QTimer::singleShot(0, window, [&] {
            insideRan = true;
            inside();
            // A failed ASSERT inside the steps only leaves their lambda, so the failure has to be
            // looked up here.
            if (::testing::Test::HasFatalFailure() && window)
                window->Unload(); // a failed wait must not leave the modal show running
        });
        window->ShowModal();
        return insideRan;
    }
    // Waits until the top document at url has completed count times.
    bool WaitLoaded(const QString &url, int count = 1)
    {
        // Each completion appends its URL, so a count of 2 waits for a reload of the same page.
        // The text must match exactly, query included.
        return QTest::qWaitFor([&] { return completed.count(url) >= count; }, kWait);
    }
    int PageRequests(const QString &path)
    {
        int n = 0;
        // A match adds 1 and a mismatch 0. Only the path is compared, so /detail?app=1001 counts
        // for /detail.
        for (const StoreServer::Call &c : store.Server().PageRequests())
            n += c.path == path;
        return n;
    }
    int AssistantSignIns()
    {
        int n = 0;
        // Sign-ins are found among the recorded calls, not among the page requests.
        for (const StoreServer::Call &c : store.Server().Calls())
            n += c.path == "/api/assistant/login";
        return n;
    }
    int HostCalls(const QString &member) const { return int(host.callsOf(member).size()); }
    // Clicks the page's link with that id as a user would.
    void ClickLink(const char *id)
    {
        // The rectangle is relative to the viewport: left 20 and width 100 give x = 70. If no
        // element has the id, the script throws and the list is not of size 2, which the next
        // check catches.
        const QVariantList rect =
            Evaluate(*window, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                             "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                  .arg(QLatin1String(id)))
                .toList();
        ASSERT_EQ(rect.size(), 2) << id;
        // The web view passes input to an inner widget, its focus proxy; a click sent to the view
        // itself would not reach the page.
        QWidget *target = window->AppBrowser()->View()->focusProxy();
        ASSERT_NE(target, nullptr);
        const QPoint at(rect[0].toInt(), rect[1].toInt());
        QTest::mouseMove(target, at);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }
    // A document without a body gives an empty text instead of a script error.
    QString BodyText() { return Evaluate(*window, "document.body ? document.body.innerText : ''").toString(); }

    StoreFixture store;
    FakeHost host;
    ScopedEnv domain{"ORBA_SERVICE_DOMAIN"};
    QPointer<frmBrowser> window;
    QStringList completed;
    int doActs = 0;
    // Both flags start as true, so a check for false passes only if the handler ran and found the
    // window hidden.
    bool visibleAtDoAct = true;
    bool visibleAtShowLogin = true;
};

} // namespace

TEST_F(BrowserWindowTest, CreatedWithCaptionSizeAndStoredProperties)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("详细信息"));
    EXPECT_EQ(window->URL(), "");
    EXPECT_EQ(window->Action(), "");
    EXPECT_FALSE(window->bAutoCaption());
    EXPECT_FALSE(window->bIsModeless());
    window->SetURL("http://x/y");
    window->SetAction("buy");
    window->SetbAutoCaption(true);
    window->SetbIsModeless(true);
    EXPECT_EQ(window->URL(), "http://x/y");
    EXPECT_EQ(window->Action(), "buy");
    EXPECT_TRUE(window->bAutoCaption());
    EXPECT_TRUE(window->bIsModeless());
    window->setWindowTitle("订购");
    window->SetURL(DetailUrl("1001"));
    EXPECT_TRUE(RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        // 800 x 600 is the outer size with borders; the browser is compared with the inner
        // rectangle.
        EXPECT_EQ(window->frameGeometry().size(), QSize(800, 600));
        EXPECT_EQ(window->AppBrowser()->geometry(), window->rect()) << "the browser covers the window";
        // bAutoCaption is still on from above, yet the caption set by hand outlasts the load.
        EXPECT_EQ(window->windowTitle(), "订购");
        window->Unload();
    }));
}

TEST_F(BrowserWindowTest, DetailPageIsShownAndGrabbed)
{
    window->SetURL(DetailUrl("1001"));
    // Added before the page is requested, since the page shows the package's size, 2048 bytes.
    store.AddPackage("1001.rar", 2048);
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        EXPECT_TRUE(window->isVisible());
        const QString text = BodyText();
        for (const char *shown : {"1001", "2048 字节", "HX_Attend", "2024-05-12", "添加此应用", "登录"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
        // Attribute and style are joined into one string, so a single comparison covers both.
        EXPECT_EQ(Evaluate(*window, "document.body.getAttribute('scroll') + ' ' + document.body.style.overflow")
                      .toString(),
                  "auto auto");
        EXPECT_EQ(Evaluate(*window, "String(window.opener) + ' ' + typeof window.onerror").toString(),
                  "null function");
        // Wait for the page to reach the screen: the button's blue shows in the grab.
        QImage picture;
        // A completed document need not be painted yet, so the grab is repeated until the colour
        // appears. Testing every second pixel in both directions reads a quarter of the picture,
        // enough for an area as large as a button.
        const bool painted = QTest::qWaitFor(
            [&] {
                picture = window->grab().toImage();
                for (int y = 0; y < picture.height(); y += 2)
                    for (int x = 0; x < picture.width(); x += 2)
                        if (picture.pixelColor(x, y) == QColor(0x2b, 0x7b, 0xd6))
                            return true;
                return false;
            },
            kWait);
        const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::tempPath()) + "/pictures";
        QDir().mkpath(dir);
        // Saved before the check, so a failed run leaves the picture to look at.
        picture.save(dir + "/browser-detail.png");
        EXPECT_TRUE(painted) << "see " << dir.toStdString() << "/browser-detail.png";
        window->Unload();
    });
    EXPECT_EQ(HostCalls("RegisterWindow"), 1);
}

TEST_F(BrowserWindowTest, OperateAppRaisesTheEventWhileHiddenAndUnloads)
{
    window->SetURL(DetailUrl("1002"));
    bool returned = false;
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        // No Unload follows: the window has to close itself, and RunModal returning at all is part
        // of the test.
        ClickLink("operate");
    });
    returned = true;
    EXPECT_TRUE(returned);
    EXPECT_EQ(doActs, 1);
    EXPECT_FALSE(visibleAtDoAct) << "raised while hidden";
    Settle();
    EXPECT_TRUE(window.isNull()) << "the window unloads";
    EXPECT_EQ(PageRequests("/OperateApp"), 0) << "the store never sees the target";
    EXPECT_EQ(HostCalls("ShowLogin"), 0);
}

TEST_F(BrowserWindowTest, OperateAppUnloadsEvenWhenTheOwnerOpensAnotherWindow)
{
    window->SetURL(DetailUrl("1003"));
    QPointer<frmBrowser> second;
    // Connected in addition to the fixture's handler, so doActs is still counted. The second modal
    // show runs nested inside the first window's event, and the first must still unload when it
    // ends.
    QObject::connect(window, &frmBrowser::oEventDoAct, window, [&] {
        // The owner shows the next page modally from its handler; it closes at once.
        second = new frmBrowser;
        second->SetURL(store.BaseUrl() + "/order?app=1003");
        QTimer::singleShot(0, second, [&] { second->Unload(); });
        second->ShowModal();
    });
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        ClickLink("operate");
    });
    EXPECT_EQ(doActs, 1);
    Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(BrowserWindowTest, LoginInSignsInThroughTheHostAndReloadsWithinTheSameModalShow)
{
    window->SetURL(DetailUrl("1004"));
    bool returned = false;
    // Scheduled directly instead of through RunModal, so that returned can be set right after
    // ShowModal and read from inside the steps.
    QTimer::singleShot(0, window, [&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        ClickLink("login");
        ASSERT_TRUE(QTest::qWaitFor([&] { return HostCalls("ShowLogin") == 1; }, kWait));
        EXPECT_FALSE(visibleAtShowLogin) << "hidden while the host signs in";
        // Shown again and activated again: the page is requested a second time.
        EXPECT_TRUE(WaitLoaded(window->URL(), 2));
        EXPECT_TRUE(window->isVisible());
        // returned changes only after ShowModal ends, so false here means the first modal show is
        // still running after the sign-in.
        EXPECT_FALSE(returned) << "the modal show lasts across the hide and the show";
        window->Unload();
    });
    window->ShowModal();
    returned = true;
    // One request for the first load and one for the reload. The sign-in target itself never
    // reaches the store.
    EXPECT_EQ(PageRequests("/detail"), 2);
    EXPECT_EQ(PageRequests("/LoginIn"), 0);
    EXPECT_EQ(HostCalls("ShowLogin"), 1);
    EXPECT_EQ(HostCalls("RegisterWindow"), 1) << "only the first activation registers";
    EXPECT_EQ(doActs, 0);
}

// One navigation and the reaction it must cause. The path begins with a slash because the base
// address ends without one.
struct SegmentCase {
    const char *name;
    const char *path;    // navigated to, after the store's base address
    const char *reaction; // "login", "act" or "" (the navigation goes on to the store)
};

class BrowserSegmentTest : public BrowserWindowTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(BrowserSegmentTest, LastSegmentDecides)
{
    const SegmentCase &c = GetParam();
    window->SetURL(DetailUrl("1005"));
    const QString target = store.BaseUrl() + QString::fromLatin1(c.path);
    const QString reaction = QString::fromLatin1(c.reaction);
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        window->AppBrowser()->Navigate(target);
        if (reaction == "login") {
            ASSERT_TRUE(QTest::qWaitFor([&] { return HostCalls("ShowLogin") == 1; }, kWait));
            // The second completion shows that the detail page was opened again after the sign-in.
            ASSERT_TRUE(WaitLoaded(window->URL(), 2));
        } else if (reaction == "act") {
            ASSERT_TRUE(QTest::qWaitFor([&] { return doActs == 1; }, kWait));
        } else {
            // The query is dropped for the comparison: /LoginIn?x=1 is expected as a request for
            // /LoginIn.
            ASSERT_TRUE(QTest::qWaitFor([&] { return PageRequests(QUrl(target).path()) == 1; }, kWait));
        }
        // After an "act" case the window may already have unloaded itself.
        if (window)
            window->Unload();
    });
    const QString requestedPath = QUrl(target).path();
    // A navigation that triggers a reaction must not be requested from the store; one without a
    // reaction must arrive exactly once.
    EXPECT_EQ(PageRequests(requestedPath), reaction == "" ? 1 : 0) << requestedPath.toStdString();
    EXPECT_EQ(HostCalls("ShowLogin"), reaction == "login" ? 1 : 0);
    EXPECT_EQ(doActs, reaction == "act" ? 1 : 0);
}

// Everything after the last slash is compared, ignoring case. /LOGININ matches, while /LoginIn?x=1
// leaves "LoginIn?x=1" and /LoginIn/ leaves an empty text, so both go on to the store.
INSTANTIATE_TEST_SUITE_P(Segments, BrowserSegmentTest,
                         ::testing::Values(SegmentCase{"LoginIn", "/LoginIn", "login"},
                                           SegmentCase{"LowerCase", "/loginin", "login"},
                                           SegmentCase{"UpperCase", "/LOGININ", "login"},
                                           SegmentCase{"DeeperPath", "/a/b/LoginIn", "login"},
                                           SegmentCase{"WithQuery", "/LoginIn?x=1", ""},
                                           SegmentCase{"TrailingSlash", "/LoginIn/", ""},
                                           SegmentCase{"OperateAppAnyCase", "/operateAPP", "act"},
                                           SegmentCase{"OperateAppWithQuery", "/OperateApp?y=2", ""}),
                         [](const ::testing::TestParamInfo<SegmentCase> &info) { return std::string(info.param.name); });

// The query is not cut off, so a slash inside it counts too: d?u=a/OperateApp gives OperateApp. A
// text without a slash comes back whole.
TEST(BrowserSegments, LastSegment)
{
    EXPECT_EQ(frmBrowser::LastSegment("http://h/a/LoginIn"), "LoginIn");
    EXPECT_EQ(frmBrowser::LastSegment("http://h/a/LoginIn?x=1"), "LoginIn?x=1");
    EXPECT_EQ(frmBrowser::LastSegment("http://h/a/LoginIn/"), "");
    EXPECT_EQ(frmBrowser::LastSegment("LoginIn"), "LoginIn");
    EXPECT_EQ(frmBrowser::LastSegment("http://h/d?u=a/OperateApp"), "OperateApp") << "the last slash, query or not";
}

TEST_F(BrowserWindowTest, FailedNavigationsShowNoErrorPage)
{
    struct Case {
        const char *name;
        QString url;
    };
    const QList<Case> cases{{"missing page", store.BaseUrl() + "/no-such-page?app=1"},
                            {"closed port",
                             QStringLiteral("http://127.0.0.1:%1/detail?app=1").arg(StoreFixture::ClosedLoopbackPort())}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh window because the one before was unloaded. Deleting null is
        // harmless if it is already gone. The new window has none of SetUp's connections, so
        // completions are connected again.
        delete window.data();
        completed.clear();
        window = new frmBrowser;
        QObject::connect(window->AppBrowser(), &WebBrowser::DocumentComplete, window,
                         [this](const QString &url) { completed << url; });
        QStringList failures;
        QObject::connect(window->AppBrowser(), &WebBrowser::NavigateError, window,
                         [&](const QString &url, int, bool &cancel) {
                             // cancel is already true when this handler sees it, which shows that
                             // the window's own handler, connected earlier, has run.
                             failures << url + (cancel ? " cancelled" : "");
                             // Cleared at the failure, so an about:blank found later must have
                             // been loaded after it.
                             completed.clear();
                         });
        window->SetURL(c.url);
        RunModal([&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, kWait));
            // The failure is replaced by an empty document, not an error page.
            ASSERT_TRUE(QTest::qWaitFor([&] { return completed.contains("about:blank"); }, kWait));
            // Comparing the whole list also checks that the failure was raised only once.
            EXPECT_EQ(failures, QStringList{c.url + " cancelled"});
            EXPECT_EQ(BodyText(), "");
            EXPECT_TRUE(window->isVisible());
            window->Unload();
        });
    }
}

// Two login texts of the host and the number of assistant sign-ins they must lead to.
struct AssistantCase {
    const char *name;
    const char *session;
    const char *account;
    int signIns;
};

class BrowserAssistantTest : public BrowserWindowTest, public ::testing::WithParamInterface<AssistantCase> {};

TEST_P(BrowserAssistantTest, SignsInOnlyWithBothTexts)
{
    const AssistantCase &c = GetParam();
    host.login->values["ServiceSession"] = QString::fromUtf8(c.session);
    host.login->values["ServiceAccount"] = QString::fromUtf8(c.account);
    window->SetURL(DetailUrl("1006"));
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL())) << "the page opens either way";
        window->Unload();
    });
    // Counted after the modal show, so a sign-in at any moment of the window's life is included.
    EXPECT_EQ(AssistantSignIns(), c.signIns);
}

// Spaces and tabs around a text do not matter: " S-1 " counts as present, while "   " counts as
// blank and prevents the sign-in.
INSTANTIATE_TEST_SUITE_P(Texts, BrowserAssistantTest,
                         ::testing::Values(AssistantCase{"Both", "S-1", "acct", 1},
                                           AssistantCase{"PaddedBoth", " S-1 ", "\tacct ", 1},
                                           AssistantCase{"BlankSession", "   ", "acct", 0},
                                           AssistantCase{"BlankAccount", "S-1", "", 0},
                                           AssistantCase{"BothBlank", " ", " ", 0}),
                         [](const ::testing::TestParamInfo<AssistantCase> &info) { return std::string(info.param.name); });

TEST_F(BrowserWindowTest, ActivationIsBecomingTheActiveWindowOfThisApplication)
{
    // With both texts set, every activation signs in once, before it opens the page.
    host.login->values["ServiceSession"] = "S-1";
    host.login->values["ServiceAccount"] = "acct";
    window->SetURL(DetailUrl("1007"));
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL(), 1));
        EXPECT_EQ(AssistantSignIns(), 1);

        // Another window of this application, then back: an activation.
        QWidget other(window, Qt::Window);
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(WaitLoaded(window->URL(), 2));
        EXPECT_EQ(AssistantSignIns(), 2);

        // Away to another application and back: none.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(window);
        // Then once more through the other window; only this one counts.
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(WaitLoaded(window->URL(), 3));
        // The first show, the return from the other window and the last return make 3. Counting
        // the return from another application as well would make 4.
        EXPECT_EQ(AssistantSignIns(), 3);
        window->Unload();
    });
    // Three activations, but the host is told of the window only once.
    EXPECT_EQ(HostCalls("RegisterWindow"), 1);
    ASSERT_EQ(host.callsOf("RegisterWindow").size(), 1u);
}

TEST_F(BrowserWindowTest, NoHostStillOpensThePage)
{
    // Taken away after the window was created but before it is shown, so the show itself runs
    // without a host.
    App().objTab.reset();
    window->SetURL(DetailUrl("1008"));
    RunModal([&] {
        ASSERT_TRUE(WaitLoaded(window->URL()));
        // Without a host to ask, a sign-in navigation simply goes on.
        window->AppBrowser()->Navigate(store.BaseUrl() + "/LoginIn");
        // The same navigation is caught when a host is present; here the request has to arrive at
        // the store.
        ASSERT_TRUE(QTest::qWaitFor([&] { return PageRequests("/LoginIn") == 1; }, kWait));
        window->Unload();
    });
    EXPECT_EQ(AssistantSignIns(), 0);
    EXPECT_EQ(PageRequests("/LoginIn"), 1);
}
