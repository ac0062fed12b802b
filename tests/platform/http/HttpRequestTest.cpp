// The blocking request against the store server on loopback: answers, headers text, body limit,
// the time-outs, the request's own errors and abort.
#include "platform/http/HttpRequest.h"
#include "platform/error/OrbaError.h"
#include "support/StoreFixture.h"

#include <QList>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// gtest makes a new fixture object for each test, so each one starts with its own StoreFixture
// member.
class HttpRequestTest : public ::testing::Test {
protected:
    StoreFixture store;

    // The description of the OrbaError that fn raises, "" when it raises none.
    static QString errorOf(const std::function<void()> &fn)
    {
        // Another exception type passes through and fails the test. An error with an empty
        // description is reported as a failure too, since its result would look the same as no
        // error.
        try {
            fn();
        } catch (const OrbaError &e) {
            EXPECT_FALSE(e.description().isEmpty());
            return e.description();
        }
        return QString();
    }
};

TEST_F(HttpRequestTest, RangeAnswerGivesStatusHeadersAndBody)
{
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 500);
    HttpRequest r;
    r.open(QStringLiteral("GET"), url);
    r.setRequestHeader(QStringLiteral("Range"), QStringLiteral("bytes=0-10"));
    r.send();
    EXPECT_EQ(r.status(), 206);
    EXPECT_EQ(r.statusText(), QStringLiteral("Partial Content"));
    // The range 0-10 includes both ends, so 11 bytes are expected, not 10.
    EXPECT_EQ(r.responseBody(), StoreFixture::PackageBytes(0, 11));
    // The name is asked for in lower case although the header text below has capitals: the lookup
    // must ignore case.
    EXPECT_EQ(r.getResponseHeader(QStringLiteral("content-range")), QStringLiteral("bytes 0-10/500"));

    // "Name: value" lines, each ended by CRLF, no status line.
    const QString headers = r.getAllResponseHeaders();
    EXPECT_TRUE(headers.contains(QLatin1String("Content-Range: bytes 0-10/500\r\n")));
    EXPECT_FALSE(headers.contains(QLatin1String("HTTP/")));
    // The text ends with CRLF, so the split leaves an empty last piece, which SkipEmptyParts
    // drops.
    for (const QString &line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QLatin1String(": "))) << line.toStdString();
}

TEST_F(HttpRequestTest, PostSendsTheBody)
{
    HttpRequest r;
    // The method is given in lower case and the request must still go out as a POST.
    r.open(QStringLiteral("post"), store.BaseUrl() + QStringLiteral("/api/sales"));
    r.send("code=X&count=2");
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.responseText(), QStringLiteral("OK"));
    ASSERT_EQ(store.Server().Calls().size(), 1);
    EXPECT_EQ(store.Server().Calls()[0].body, QStringLiteral("code=X&count=2"));
}

TEST_F(HttpRequestTest, ErrorStatusIsAnAnswerNotAnError)
{
    // A 404 is a completed exchange, so send returns normally and the caller has to look at the
    // status.
    HttpRequest r;
    r.open(QStringLiteral("GET"), store.Url(QStringLiteral("none.rar")));
    r.send();
    EXPECT_EQ(r.status(), 404);
}

// One body limit and the number of bytes that must be kept under it. A limit of 0 keeps the
// headers only, and -1 means no limit.
struct LimitCase {
    const char *name;
    qint64 limit;
    qint64 expected;
};

class HttpLimitTest : public HttpRequestTest, public ::testing::WithParamInterface<LimitCase> {};

// A server that ignores the range and sends a large body is not read further than the limit.
TEST_P(HttpLimitTest, BodyStopsAtTheLimitQuietly)
{
    const QString url = store.AddPackage(QStringLiteral("big.rar"), 4 * 1024 * 1024);
    // With ranges ignored the server offers the whole 4 MiB, so only the client's limit can
    // shorten the body.
    store.Server().SetIgnoreRanges(true);
    HttpRequest r;
    // Set before open, so this also shows that open leaves the limit in place.
    r.setResponseLimit(GetParam().limit);
    r.open(QStringLiteral("GET"), url);
    r.setRequestHeader(QStringLiteral("Range"), QStringLiteral("bytes=0-10"));
    EXPECT_NO_THROW(r.send());
    EXPECT_EQ(r.status(), 200);
    // The headers must be complete even when the limit is 0 and no body byte is kept.
    EXPECT_EQ(r.getResponseHeader(QStringLiteral("Accept-Ranges")), QStringLiteral("bytes"));
    EXPECT_EQ(r.responseBody(), StoreFixture::PackageBytes(0, GetParam().expected));
}

// The first three rows expect exactly as many bytes as their limit. The last expects the full
// package of 4194304 bytes, so the default limit must not exceed that size. The name becomes part
// of the test's name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Limits, HttpLimitTest,
                         ::testing::Values(LimitCase{"HeadersOnly", 0, 0}, LimitCase{"AThousandBytes", 1000, 1000},
                                           LimitCase{"Default", HttpRequest::DefaultResponseLimit,
                                                     HttpRequest::DefaultResponseLimit},
                                           LimitCase{"Unlimited", -1, 4 * 1024 * 1024}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, NameThatDoesNotResolveIsDescribedInChinese)
{
    HttpRequest r;
    r.setTimeouts(500, 2000, 5000, 5000);
    r.open(QStringLiteral("GET"), QStringLiteral("http://orba-store.invalid/packages/a.rar"));
    const QString e = errorOf([&] { r.send(); });
    EXPECT_TRUE(e == QStringLiteral("找不到服务器的名称或地址")) << e.toStdString();
}

TEST_F(HttpRequestTest, RefusedConnectionIsDescribedInChinese)
{
    HttpRequest r;
    r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/x").arg(StoreFixture::ClosedLoopbackPort()));
    const QString e = errorOf([&] { r.send(); });
    EXPECT_EQ(e, QStringLiteral("无法与服务器建立连接（连接被拒绝）"));
    EXPECT_EQ(r.status(), 0);
}

TEST_F(HttpRequestTest, StalledServerHitsTheReceiveTimeout)
{
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 10);
    store.Server().SetStall(true);
    HttpRequest r;
    r.setTimeouts(500, 2000, 5000, 200);
    r.open(QStringLiteral("GET"), url);
    const QString e = errorOf([&] { r.send(); });
    EXPECT_TRUE(e.startsWith(QStringLiteral("操作超时"))) << e.toStdString();
}

// A server that keeps its connections open: the second request goes over the first one's
// connection, and its answer does not come.
TEST_F(HttpRequestTest, AReusedConnectionStillHasTheReceiveTimeout)
{
    httplib::Server server;
    std::atomic<int> requests{0};
    std::atomic<bool> release{false};
    server.Get("/x", [&](const httplib::Request &, httplib::Response &res) {
        if (requests++ > 0) {
            for (int waited = 0; !release && waited < 120000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        res.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpRequest r;
    r.setTimeouts(500, 2000, 5000, 200);
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
    r.open(QStringLiteral("GET"), url);
    r.send();
    EXPECT_EQ(r.status(), 200);
    r.open(QStringLiteral("GET"), url);
    const QString e = errorOf([&] { r.send(); });
    EXPECT_TRUE(e.startsWith(QStringLiteral("操作超时"))) << e.toStdString();
    release = true;
    server.stop();
    listener.join();
}

TEST_F(HttpRequestTest, TotalTimeoutEndsASlowButSteadyAnswer)
{
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 100000);
    store.Server().SetSlowBody(10000);
    HttpRequest r;
    r.setResponseLimit(-1);
    r.setTotalTimeout(300);
    r.open(QStringLiteral("GET"), url);
    const QString e = errorOf([&] { r.send(); });
    EXPECT_TRUE(e.startsWith(QStringLiteral("操作超时"))) << e.toStdString();
}

// The abort comes once the server holds the request, so the send is surely under way however
// slowly either thread runs.
TEST_F(HttpRequestTest, AbortFromAnotherThreadEndsTheSend)
{
    httplib::Server server;
    std::atomic<bool> arrived{false};
    std::atomic<bool> release{false};
    server.Get("/x", [&](const httplib::Request &, httplib::Response &res) {
        arrived = true;
        for (int waited = 0; !release && waited < 120000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("late", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpRequest r;
    r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    std::thread aborter([&] {
        for (int waited = 0; !arrived && waited < 120000; waited += 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        r.abort();
    });
    const QString e = errorOf([&] { r.send(); });
    aborter.join();
    release = true;
    server.stop();
    listener.join();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(e, QStringLiteral("请求已中止"));
}

struct BadOpenCase {
    const char *name;
    const char *method;
    const char *url;
    bool async;
};

// Needs no store server, because open must refuse these cases before anything is sent.
class HttpBadOpenTest : public ::testing::TestWithParam<BadOpenCase> {};

TEST_P(HttpBadOpenTest, RaisesInOpen)
{
    HttpRequest r;
    const BadOpenCase &c = GetParam();
    EXPECT_THROW(r.open(QLatin1String(c.method), QLatin1String(c.url), c.async), OrbaError);
    EXPECT_THROW(r.send(), OrbaError); // nothing was opened
}

// The last row has a well-formed http address, so only its async flag can be the reason for the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Opens, HttpBadOpenTest,
    ::testing::Values(BadOpenCase{"Empty", "GET", "", false}, BadOpenCase{"NoScheme", "GET", "just words", false},
                      BadOpenCase{"OtherProtocol", "GET", "ftp://127.0.0.1/a.rar", false},
                      BadOpenCase{"FileProtocol", "GET", "file:///etc/passwd", false},
                      BadOpenCase{"Asynchronous", "GET", "http://127.0.0.1/a.rar", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, HeaderCannotCarryAnotherHeader)
{
    HttpRequest r;
    r.open(QStringLiteral("GET"), store.BaseUrl() + QStringLiteral("/api/ping"));
    // The CRLF in this value would end the Range line and start a second header. In the next case
    // the colon would end the name early and move the rest into the value.
    EXPECT_THROW(r.setRequestHeader(QStringLiteral("Range"), QStringLiteral("bytes=0-1\r\nX-Evil: 1")), OrbaError);
    EXPECT_THROW(r.setRequestHeader(QStringLiteral("X-A: b"), QStringLiteral("c")), OrbaError);
    EXPECT_NO_THROW(r.setRequestHeader(QStringLiteral("X-Fine"), QStringLiteral("yes")));
}

TEST_F(HttpRequestTest, ObserverHearsOpenAndSendAlsoWhenSendFails)
{
    QList<HttpRequest::Stage> stages;
    // The observer is shared by all requests and refers to the local list, so it must be taken off
    // before the list goes out of scope.
    HttpRequest::SetObserver([&](HttpRequest::Stage s) { stages.append(s); });
    HttpRequest r;
    r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/x").arg(StoreFixture::ClosedLoopbackPort()));
    EXPECT_THROW(r.send(), OrbaError);
    HttpRequest::SetObserver({});
    // Sent is reported although send raised, so an observer can pair it with Opened.
    EXPECT_EQ(stages, (QList<HttpRequest::Stage>{HttpRequest::Stage::Opened, HttpRequest::Stage::Sent}));
}

TEST_F(HttpRequestTest, OneRequestObjectServesSeveralRequests)
{
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 100);
    HttpRequest r;
    // The failing address comes first, so a status, body or header left over from it would show in
    // the second answer.
    r.open(QStringLiteral("GET"), store.Url(QStringLiteral("none.rar")));
    r.send();
    EXPECT_EQ(r.status(), 404);
    r.open(QStringLiteral("GET"), url);
    r.send();
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.responseBody().size(), 100);
    EXPECT_FALSE(r.getAllResponseHeaders().contains(QLatin1String("text/html")));
}

TEST_F(HttpRequestTest, AbortAfterAnAnswerForgetsIt)
{
    HttpRequest r;
    r.open(QStringLiteral("GET"), store.BaseUrl() + QStringLiteral("/api/ping"));
    r.send();
    // Asserted first, so that the 0 after abort is known to be a reset and not a request that
    // failed.
    ASSERT_EQ(r.status(), 200);
    r.abort();
    EXPECT_EQ(r.status(), 0);
    EXPECT_TRUE(r.getAllResponseHeaders().isEmpty());
    // abort drops the opened request along with the answer, so another open is needed before send.
    EXPECT_THROW(r.send(), OrbaError);
}

} // namespace
