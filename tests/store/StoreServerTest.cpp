// The store server on loopback: package answers with and without ranges, the fault switches, the
// recorded API calls and the pages, and the orba-store program itself.
#include "support/StoreFixture.h"
#include "platform/http/HttpRequest.h"
#include "platform/error/OrbaError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// With 1000 bytes the last valid offset is 999, which keeps the range cases easy to check by hand.
constexpr qint64 Size = 1000;

struct Answer {
    qint32 status = 0;
    QString headers;
    QByteArray body;
    QString header(const char *name) const { return m_request->getResponseHeader(QLatin1String(name)); }
    // Keeps the request alive after get returns, because header() reads single headers from it on
    // demand.
    std::shared_ptr<HttpRequest> m_request;
};

// Sends one request and collects the whole answer. An HTTP error status is returned as usual, but
// a failed transfer leaves as an OrbaError from send.
Answer get(const QString &url, const QString &range = QString(), const QString &method = QStringLiteral("GET"),
           const QByteArray &body = QByteArray())
{
    Answer a;
    a.m_request = std::make_shared<HttpRequest>();
    // Bounds the wait, so a server that never answers ends the test with an error instead of
    // hanging it.
    a.m_request->setTimeouts(2000, 2000, 5000, 5000);
    // LargePackageArrivesWhole reads more than 8 MB through this helper, so the body must not be
    // cut.
    a.m_request->setResponseLimit(-1);
    a.m_request->open(method, url);
    // An empty range sends no Range header at all, which is what the NoRange case relies on.
    if (!range.isEmpty())
        a.m_request->setRequestHeader(QStringLiteral("Range"), range);
    a.m_request->send(body);
    a.status = a.m_request->status();
    a.headers = a.m_request->getAllResponseHeaders();
    a.body = a.m_request->responseBody();
    return a;
}

class StoreServerTest : public ::testing::Test {
protected:
    // Made anew for each test, so packages and fault switches do not carry over.
    StoreFixture store;
};

// One Range header and the answer it must get. first and length name the slice of the package
// expected as the body, and are not looked at for a 416.
struct RangeCase {
    const char *name;
    const char *range;
    qint32 status;
    const char *contentRange; // "" when none
    qint64 first;
    qint64 length;
};

void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoreRangeTest : public StoreServerTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StoreRangeTest, AnswersTheRange)
{
    const RangeCase &c = GetParam();
    const QString url = store.AddPackage(QStringLiteral("app.rar"), Size);
    const Answer a = get(url, QString::fromLatin1(c.range));
    EXPECT_EQ(a.status, c.status);
    // A header that is absent reads as an empty string, so "" in the table means that none was
    // sent.
    EXPECT_EQ(a.header("Content-Range"), QString::fromLatin1(c.contentRange));
    // The two success answers carry different headers: a 206 has Content-Range without
    // Accept-Ranges, a 200 has Accept-Ranges without Content-Range.
    if (c.status == 206) {
        EXPECT_TRUE(a.header("Accept-Ranges").isEmpty());
    }
    if (c.status == 200) {
        EXPECT_EQ(a.header("Accept-Ranges"), QStringLiteral("bytes"));
    }
    if (c.status != 416) {
        EXPECT_EQ(a.header("Content-Length"), QString::number(c.length));
        EXPECT_EQ(a.body, StoreFixture::PackageBytes(c.first, c.length));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StoreRangeTest,
    ::testing::Values(RangeCase{"FirstElevenBytes", "bytes=0-10", 206, "bytes 0-10/1000", 0, 11},
                      RangeCase{"OpenEnded", "bytes=990-", 206, "bytes 990-999/1000", 990, 10},
                      RangeCase{"Suffix", "bytes=-5", 206, "bytes 995-999/1000", 995, 5},
                      RangeCase{"PastTheEndIsCut", "bytes=500-5000", 206, "bytes 500-999/1000", 500, 500},
                      RangeCase{"StartPastTheEnd", "bytes=1000-", 416, "bytes */1000", 0, 0},
                      RangeCase{"NoRange", "", 200, "", 0, Size},
                      RangeCase{"OtherUnitGetsTheWhole", "items=0-5", 200, "", 0, Size},
                      RangeCase{"OtherUnitEvenWhenUnsatisfiable", "pages=1000-2000", 200, "", 0, Size},
                      RangeCase{"NoUnitGetsTheWhole", "0-5", 200, "", 0, Size},
                      RangeCase{"UnitInCapitals", "Bytes=0-10", 206, "bytes 0-10/1000", 0, 11},
                      RangeCase{"UnitAllCapitalsSuffix", "BYTES=-5", 206, "bytes 995-999/1000", 995, 5},
                      RangeCase{"UnitInCapitalsUnsatisfiable", "bYtEs=1000-", 416, "bytes */1000", 0, 0},
                      RangeCase{"Backwards", "bytes=9-3", 416, "", 0, 0},
                      RangeCase{"SeveralRangesGetTheWhole", "bytes=0-1,5-6", 200, "", 0, Size}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

TEST_F(StoreServerTest, MissingPackageIs404WithoutRangeHeaders)
{
    const Answer a = get(store.Url(QStringLiteral("none.rar")), QStringLiteral("bytes=0-10"));
    EXPECT_EQ(a.status, 404);
    // The plain word "Range" covers both Accept-Ranges and Content-Range.
    EXPECT_FALSE(a.headers.contains(QLatin1String("Range"), Qt::CaseInsensitive));
}

TEST_F(StoreServerTest, NamesCannotLeaveThePackagesFolder)
{
    store.AddPackage(QStringLiteral("inside.rar"), 10);
    // A file beside the packages folder, reached through an encoded "../".
    QTemporaryDir outside;
    QFile secret(outside.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // Eight encoded "../" steps climb towards the root. The absolute path follows with its leading
    // slash removed and the others encoded as %2F, so the whole text stays one segment of the URL
    // until it is decoded.
    const QString up = QStringLiteral("..%2F..%2F..%2F..%2F..%2F..%2F..%2F..%2F") + QString(outside.path()).remove(0, 1).replace(QLatin1Char('/'), QLatin1String("%2F")) + QStringLiteral("%2Fsecret.txt");
    EXPECT_EQ(get(store.Url(up)).status, 404);
    EXPECT_EQ(get(store.Url(QStringLiteral(".."))).status, 404);
    // %5C is a backslash, which must not work as a separator either.
    EXPECT_EQ(get(store.Url(QStringLiteral("inside.rar%5C..%5Cinside.rar"))).status, 404);
    // Shows that the 404 answers above come from the names and not from a server that serves
    // nothing.
    EXPECT_EQ(get(store.Url(QStringLiteral("inside.rar"))).status, 200);
}

TEST_F(StoreServerTest, FileNamesArePercentDecoded)
{
    store.AddPackage(QStringLiteral("应用 1.rar"), QByteArray("abc"));
    // The name is UTF-8 in percent form, with %20 for the space.
    const Answer a = get(store.Url(QStringLiteral("%E5%BA%94%E7%94%A8%201.rar")));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, QByteArray("abc"));
}

TEST_F(StoreServerTest, NoRangeHeadersAnswersTheWholeBodyPlainly)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), Size);
    store.Server().SetNoRangeHeaders(true);
    const Answer a = get(url, QStringLiteral("bytes=0-10"));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, StoreFixture::PackageBytes(0, Size));
    // Together with the 200 status this leaves the client no sign that ranges are supported.
    EXPECT_FALSE(a.headers.contains(QLatin1String("Accept-Ranges"), Qt::CaseInsensitive));
    EXPECT_FALSE(a.headers.contains(QLatin1String("Content-Range"), Qt::CaseInsensitive));
}

TEST_F(StoreServerTest, IgnoreRangesStillSaysAcceptRanges)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), Size);
    store.Server().SetIgnoreRanges(true);
    const Answer a = get(url, QStringLiteral("bytes=0-10"));
    EXPECT_EQ(a.status, 200);
    // This header is the difference from SetNoRangeHeaders, which also sends the whole body.
    EXPECT_EQ(a.header("Accept-Ranges"), QStringLiteral("bytes"));
    EXPECT_TRUE(a.header("Content-Range").isEmpty());
    EXPECT_EQ(a.body.size(), Size);
}

TEST_F(StoreServerTest, ErrorPage200ReplacesEveryPackage)
{
    store.AddPackage(QStringLiteral("app.rar"), Size);
    store.Server().SetErrorPage200(true);
    // An existing and a missing package must give the same page, so the client cannot tell them
    // apart by status.
    for (const char *name : {"app.rar", "none.rar"}) {
        const Answer a = get(store.Url(QLatin1String(name)), QStringLiteral("bytes=0-10"));
        EXPECT_EQ(a.status, 200) << name;
        EXPECT_TRUE(a.header("Content-Type").startsWith(QLatin1String("text/html"))) << name;
        EXPECT_TRUE(a.body.contains("<html")) << name;
        EXPECT_FALSE(a.headers.contains(QLatin1String("Range"), Qt::CaseInsensitive)) << name;
    }
}

TEST_F(StoreServerTest, DropAfterClosesTheConnectionMidBody)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 100000);
    store.Server().SetDropAfter(30000);
    try {
        get(url);
        FAIL() << "a short body must be an error";
    } catch (const OrbaError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("文件没有完整收到"))) << e.description().toStdString();
    }
    store.Server().SetDropAfter(-1);
    EXPECT_EQ(get(url).body.size(), 100000);
}

TEST_F(StoreServerTest, SlowBodyStillDeliversEveryByte)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 3000);
    // The 3000 bytes take roughly 0.3 seconds at this rate, well within the timeouts set in get.
    store.Server().SetSlowBody(10000); // 1000 bytes each 100 ms
    const Answer a = get(url);
    EXPECT_EQ(a.body, StoreFixture::PackageBytes(0, 3000));
}

TEST_F(StoreServerTest, StallSendsNothingUntilSwitchedOff)
{
    const QString url = store.AddPackage(QStringLiteral("app.rar"), 100);
    store.Server().SetStall(true);
    HttpRequest r;
    // Uses its own request with shorter timeouts than get, so the stalled case ends quickly.
    r.setTimeouts(2000, 2000, 300, 300);
    r.open(QStringLiteral("GET"), url);
    EXPECT_THROW(r.send(), OrbaError);
    // No answer arrived, so there is no status to read.
    EXPECT_EQ(r.status(), 0);
    store.Server().SetStall(false);
    // The server must recover from the stall without a restart.
    EXPECT_EQ(get(url).status, 200);
}

TEST_F(StoreServerTest, ApiCallsAreAnsweredAndRecorded)
{
    // The domain service names the store itself, so clients that ask for a domain stay on
    // loopback.
    EXPECT_EQ(QString::fromUtf8(get(store.BaseUrl() + QStringLiteral("/api/domain?flag=1")).body), store.BaseUrl());
    EXPECT_EQ(get(store.BaseUrl() + QStringLiteral("/api/ping")).body, QByteArray("OK"));
    EXPECT_EQ(get(store.BaseUrl() + QStringLiteral("/api/sales"), {}, QStringLiteral("POST"), "code=A1&count=1").body,
              QByteArray("OK"));
    EXPECT_EQ(get(store.BaseUrl() + QStringLiteral("/api/assistant/login"), {}, QStringLiteral("POST")).body,
              QByteArray("OK"));
    // Packages and pages are not API calls.
    store.AddPackage(QStringLiteral("app.rar"), 10);
    get(store.Url(QStringLiteral("app.rar")));
    get(store.BaseUrl() + QStringLiteral("/detail?app=A1"));

    const QList<StoreServer::Call> calls = store.Server().Calls();
    // Six requests were made, but only the four API calls are recorded, in the order they came.
    // Stops here on a mismatch because the list is indexed below.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].path, QStringLiteral("/api/domain"));
    EXPECT_EQ(calls[0].query, QStringLiteral("flag=1"));
    EXPECT_EQ(calls[1].path, QStringLiteral("/api/ping"));
    EXPECT_EQ(calls[2].path, QStringLiteral("/api/sales"));
    EXPECT_EQ(calls[2].body, QStringLiteral("code=A1&count=1"));
    EXPECT_EQ(calls[3].path, QStringLiteral("/api/assistant/login"));
}

TEST_F(StoreServerTest, DetailPageOffersTheTwoTargetsAndEscapesValues)
{
    const Answer a = get(store.BaseUrl()
                         + QStringLiteral("/detail?app=%3Cb%3EA1&Sales=3&OperateURL=OperateApp&LoginURL=LoginIn"));
    EXPECT_EQ(a.status, 200);
    const QString html = QString::fromUtf8(a.body);
    EXPECT_TRUE(html.contains(QLatin1String("href=\"OperateApp\"")));
    EXPECT_TRUE(html.contains(QLatin1String("href=\"LoginIn\"")));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;b&gt;A1")));
    EXPECT_FALSE(html.contains(QLatin1String("<b>A1")));
    EXPECT_EQ(get(store.BaseUrl() + QStringLiteral("/order?app=A1")).status, 200);
}

TEST_F(StoreServerTest, LargePackageArrivesWhole)
{
    // The odd 17 bytes keep the size off a round block boundary, so a lost last piece would show.
    constexpr qint64 Large = 8 * 1024 * 1024 + 17;
    const QString url = store.AddPackage(QStringLiteral("big.rar"), Large);
    const Answer a = get(url);
    // Stops on a wrong size before the contents are compared.
    ASSERT_EQ(a.body.size(), Large);
    EXPECT_EQ(a.body, StoreFixture::PackageBytes(0, Large));
}

TEST_F(StoreServerTest, PackageUrlAndBaseUrlNameTheBoundPort)
{
    EXPECT_GT(store.Server().Port(), 0);
    EXPECT_EQ(store.BaseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(store.Server().Port()));
    EXPECT_EQ(store.Url(QStringLiteral("a.rar")), store.BaseUrl() + QStringLiteral("/packages/a.rar"));
}

TEST(StoreServerStart, ATakenPortFails)
{
    // Stays alive to the end of the test, so its port is still taken when the second server tries
    // it.
    StoreFixture first;
    QTemporaryDir dir;
    StoreServer second(dir.path());
    EXPECT_EQ(second.Start(QStringLiteral("127.0.0.1"), first.Server().Port()), -1);
}

TEST(StoreProgram, SaysWhereItListensAndServes)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("p.rar")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("package");
    f.close();

    QProcess store;
    QString build = qEnvironmentVariable("ORBA_BUILD_DIR");
    // Without the variable, the build folder is taken to be two levels above the test program.
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    store.start(build + QStringLiteral("/apps/store/orba-store"),
                {QStringLiteral("--dir"), dir.path(), QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(store.waitForStarted(10000));
    QString line;
    // Output may arrive in pieces, so it is gathered until a full line is there or nothing comes
    // for 10 seconds.
    while (!line.contains(QLatin1Char('\n')) && store.waitForReadyRead(10000))
        line += QString::fromUtf8(store.readAllStandardOutput());
    ASSERT_TRUE(line.startsWith(QLatin1String("orba-store listening on http://127.0.0.1:"))) << line.toStdString();
    // The address is the last word of the line, once trimming has removed the line break.
    const QString base = line.trimmed().section(QLatin1Char(' '), -1);
    EXPECT_EQ(get(base + QStringLiteral("/packages/p.rar")).body, QByteArray("package"));
    store.terminate();
    EXPECT_TRUE(store.waitForFinished(10000));
    // Being asked to terminate must lead to an orderly end with code 0, not to a kill by the
    // signal.
    EXPECT_EQ(store.exitCode(), 0);
}

} // namespace
