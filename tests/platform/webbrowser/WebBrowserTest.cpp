// The web browser control with a real engine against the store on loopback.
#include "platform/webbrowser/WebBrowser.h"
#include "support/StoreFixture.h"
#include "support/webview/RunScript.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

namespace {

// Pages with a frame, for the script that has to reach frames too.
class FramePages {
public:
    // Binds before the thread starts, so the port is known to Url as soon as the constructor
    // returns.
    FramePages()
    {
        m_server.Get("/frames", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body><h1>outer</h1><iframe src=\"/inner\"></iframe></body></html>", "text/html");
        });
        m_server.Get("/inner", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body><p>inner</p></body></html>", "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server thread is really listening, so that no page is requested too
        // early.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    // Stopping makes the listening call return, which lets the join finish. Without the join,
    // destroying the running thread object would end the whole program.
    ~FramePages()
    {
        m_server.stop();
        m_thread.join();
    }
    // The path must begin with a slash, since it follows the port directly.
    QString Url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
};

// Runs the script in the top document's page and gives back its value, so tests can look at the
// state of the document itself.
QVariant Evaluate(WebBrowser &browser, const QString &script)
{
    return RunScript(browser.View()->page(), script);
}

class WebBrowserTest : public ::testing::Test {
protected:
    // The signals are connected before a test can navigate, so the lists hold every navigation
    // from the first one on.
    void SetUp() override
    {
        browser = std::make_unique<WebBrowser>();
        browser->resize(640, 480);
        browser->show();
        connect();
    }
    void connect()
    {
        // The browser is also the context object, so the connection ends with it.
        QObject::connect(browser.get(), &WebBrowser::BeforeNavigate2, browser.get(),
                         [this](const QString &url, bool topLevel, bool &cancel) {
                             // The address is noted before the decision, so refused navigations
                             // appear in the list too. An unset cancelWhen lets everything pass,
                             // as calling an empty std::function would throw.
                             before << url;
                             cancel = cancelWhen && cancelWhen(url);
                         });
        QObject::connect(browser.get(), &WebBrowser::NavigateError, browser.get(),
                         [this](const QString &url, int status, bool &cancel) {
                             errors << QStringLiteral("%1 %2").arg(status).arg(url);
                             cancel = cancelErrors;
                         });
    }
    // Navigates and waits for the top document to complete.
    QString Load(const QString &url)
    {
        // The spy must exist before Navigate is called, or a quick completion could be missed. The
        // wait runs an event loop for up to 30 seconds.
        QSignalSpy complete(browser.get(), &WebBrowser::DocumentComplete);
        EXPECT_TRUE(browser->Navigate(url));
        EXPECT_TRUE(complete.wait(30000)) << url.toStdString();
        // The last completion counts; an empty text means that none arrived.
        return complete.isEmpty() ? QString() : complete.last().value(0).toString();
    }
    QString BodyText() { return Evaluate(*browser, QStringLiteral("document.body ? document.body.innerText : ''")).toString(); }

    // Declared before the browser and so destroyed after it: the store is still there while the
    // browser shuts down.
    StoreFixture store;
    std::unique_ptr<WebBrowser> browser;
    QStringList before;
    QStringList errors;
    std::function<bool(const QString &)> cancelWhen;
    // On by default, so a failed navigation is cancelled and the engine is not left to show
    // something of its own.
    bool cancelErrors = true;
};

} // namespace

TEST_F(WebBrowserTest, LoadsAStorePage)
{
    const QString url = store.BaseUrl() + "/detail?app=APP-1";
    EXPECT_EQ(Load(url), url);
    EXPECT_EQ(before, QStringList{url});
    EXPECT_TRUE(BodyText().contains("APP-1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(WebBrowserTest, CancelledNavigationNeverReachesTheServerAndIsNoError)
{
    const QString refused = store.BaseUrl() + "/detail?app=REFUSED";
    cancelWhen = [&](const QString &url) { return url == refused; };
    // Navigate still answers true here, because the address is acceptable; the refusal comes
    // later, from the BeforeNavigate2 handler.
    EXPECT_TRUE(browser->Navigate(refused));
    // The handler runs from the event loop, so the test has to let events through until the
    // address has been noted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !before.isEmpty(); }, 30000));
    // The next page completing shows the refused one has ended.
    const QString next = store.BaseUrl() + "/detail?app=NEXT";
    EXPECT_EQ(Load(next), next);
    EXPECT_EQ(before, (QStringList{refused, next})) << before.join(' ').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The server's own list of calls is the proof that the cancellation came before any request
    // was sent.
    for (const StoreServer::Call &call : store.Server().Calls())
        EXPECT_FALSE(call.query.contains("REFUSED"));
}

TEST_F(WebBrowserTest, OnlyWebAddressesOpen)
{
    // Navigate itself turns these down by answering false, before any signal is raised, which is
    // why the list of navigations stays empty below.
    for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "data:text/html,x",
                                "about:config", "not an address"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(browser->Navigate(QString::fromLatin1(address)));
    }
    EXPECT_TRUE(before.isEmpty());
    // The blank page is the one address without a web scheme that does open here.
    EXPECT_EQ(Load("about:blank"), "about:blank");
    EXPECT_FALSE(browser->View()->page()->settings()->testAttribute(QWebEngineSettings::ErrorPageEnabled));
    EXPECT_FALSE(
        browser->View()->page()->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
}

TEST_F(WebBrowserTest, FailedNavigationsShowNoErrorPage)
{
    struct Case {
        const char *name;
        QString url;
        QString status;
    };
    const QList<Case> cases{
        {"missing page", store.BaseUrl() + "/no-such-page", "404"},
        {"closed port", QStringLiteral("http://127.0.0.1:%1/detail").arg(StoreFixture::ClosedLoopbackPort()), "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by both cases. Left uncleared, the first failure would end the second
        // wait at once and make the count 2.
        errors.clear();
        // Created before Navigate, because the completion that matters is the one following the
        // error.
        QSignalSpy complete(browser.get(), &WebBrowser::DocumentComplete);
        ASSERT_TRUE(browser->Navigate(c.url));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 30000));
        // The cancelled failure leaves an empty document.
        ASSERT_TRUE(complete.wait(30000));
        EXPECT_EQ(complete.last().value(0).toString(), "about:blank");
        ASSERT_EQ(errors.size(), 1);
        // A missing page reports the server's status 404. A closed port has no server to answer,
        // so its status is negative and only the minus sign is checked.
        EXPECT_TRUE(errors[0].startsWith(c.status)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith(c.url));
        EXPECT_EQ(BodyText(), "");
    }
}

TEST_F(WebBrowserTest, NavigateScriptReachesFrames)
{
    FramePages pages;
    // The script has to be set before the load, as it is meant to run in the documents that are
    // loaded afterwards.
    browser->SetNavigateScript(QStringLiteral("window.opener= null;window.onerror = function(){return true;};"));
    Load(pages.Url("/frames"));
    EXPECT_EQ(before.size(), 2) << "the frame's navigation is seen too: " << before.join(' ').toStdString();
    // By default onerror is null, whose typeof is "object", so "function" in both places shows
    // that the script ran in the outer page and in the frame.
    EXPECT_EQ(Evaluate(*browser, "typeof window.onerror + ' ' + typeof frames[0].onerror").toString(),
              "function function");
    // Calling the handler shows that it is the one from the script, which answers true.
    EXPECT_EQ(Evaluate(*browser, "String(frames[0].onerror())").toString(), "true");
}

TEST_F(WebBrowserTest, BodyScroll)
{
    Load(store.BaseUrl() + "/detail?app=APP-2");
    // The value goes to both the scroll attribute of the body and its overflow style, so each is
    // read back.
    browser->SetBodyScroll("auto");
    EXPECT_EQ(Evaluate(*browser, "document.body.getAttribute('scroll') + ' ' + document.body.style.overflow").toString(),
              "auto auto");
}
