// Service domain, network check and range probe against the store server on loopback, with a
// substituted online-service object and a manual tick source where time matters.
#include "shared/ModNetWork.h"
#include "shared/modGlobal.h"
#include "platform/http/HttpRequest.h"
#include "platform/onlineservice/TalvoApi.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

const QString ConnectTimeout = QStringLiteral("连接网络超时，请稍后再试！");
const QString TooSlow = QStringLiteral("网速太慢，请稍后再试！");
const QString NoFile = QStringLiteral("文件不存在!");

class ModNetWorkTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAppState(); }
    // The observer and the factory may hold lambdas that refer to a test's locals or to the
    // fixture. Both are replaced by empty ones here, before those objects go away.
    void TearDown() override
    {
        SetTalvoApiFactory({});
        HttpRequest::SetObserver({});
        ResetAppState();
    }
    // Built anew for each test, so server switches such as SetStall do not carry over to the next
    // one.
    StoreFixture store;
};

// ---- CheckUrl ----

struct ProbeCase {
    const char *name;
    // A function rather than a string, because the address depends on the store that is running
    // for this test, and the table is built before any store exists.
    std::function<QString(StoreFixture &)> setUp; // returns the address probed
    bool answered;
    const char *error; // exact text, or with a leading "~" a part of it
};

void PrintTo(const ProbeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The first base brings the store and the clean-up, the second only the access to the case.
class CheckUrlTest : public ModNetWorkTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(CheckUrlTest, ProbeAnswer)
{
    const ProbeCase &c = GetParam();
    // Preset so that a successful probe has to clear the text; merely leaving it alone would fail
    // the comparison with "".
    QString error = QStringLiteral("left over");
    EXPECT_EQ(CheckUrl(c.setUp(store), error), c.answered);
    const QString expected = QString::fromUtf8(c.error);
    if (expected.startsWith(QLatin1Char('~'))) {
        EXPECT_TRUE(error.contains(expected.mid(1), Qt::CaseInsensitive)) << error.toStdString();
    } else {
        EXPECT_EQ(error, expected);
    }
}

// A probe succeeds on a 206 answer, or on a whole answer that announces range support. An error
// page sent with status 200 and a whole answer without range headers give the same text as a 404.
// The name under .invalid never resolves, since that top-level domain is reserved. Malformed
// addresses and other protocols share one message.
INSTANTIATE_TEST_SUITE_P(
    Probes, CheckUrlTest,
    ::testing::Values(
        ProbeCase{"PartialContent206", [](StoreFixture &s) { return s.AddPackage(QStringLiteral("a.rar"), 5000); }, true,
                  ""},
        ProbeCase{"WholeAnswerWithAcceptRanges",
                  [](StoreFixture &s) {
                      // The server sends the whole package, 16 * 1024 * 1024 = 16777216 bytes,
                      // instead of the requested part; its Accept-Ranges header alone must be
                      // enough.
                      s.Server().SetIgnoreRanges(true);
                      return s.AddPackage(QStringLiteral("a.rar"), 16 * 1024 * 1024);
                  },
                  true, ""},
        ProbeCase{"ErrorPageWithStatus200",
                  [](StoreFixture &s) {
                      s.Server().SetErrorPage200(true);
                      return s.AddPackage(QStringLiteral("a.rar"), 100);
                  },
                  false, "文件不存在!"},
        ProbeCase{"WholeAnswerWithoutRangeHeaders",
                  [](StoreFixture &s) {
                      // The package does exist here, yet the probe fails: a file that cannot be
                      // fetched in ranges is reported as not found.
                      s.Server().SetNoRangeHeaders(true);
                      return s.AddPackage(QStringLiteral("a.rar"), 100);
                  },
                  false, "文件不存在!"},
        ProbeCase{"Missing404", [](StoreFixture &s) { return s.Url(QStringLiteral("none.rar")); }, false, "文件不存在!"},
        ProbeCase{"NameDoesNotResolve",
                  [](StoreFixture &) { return QStringLiteral("http://orba-store.invalid/packages/a.rar"); }, false,
                  "找不到服务器的名称或地址"},
        ProbeCase{"RefusedConnection",
                  [](StoreFixture &) {
                      // Nothing listens on this port, so the connection is refused instead of
                      // running into a timeout.
                      return QStringLiteral("http://127.0.0.1:%1/a.rar").arg(StoreFixture::ClosedLoopbackPort());
                  },
                  false, "无法与服务器建立连接（连接被拒绝）"},
        ProbeCase{"NotAnAddress", [](StoreFixture &) { return QStringLiteral("not an address"); }, false, "下载地址无效"},
        ProbeCase{"AddressWithABlank", [](StoreFixture &s) { return s.Url(QStringLiteral("a b.rar")); }, false,
                  "下载地址无效"},
        ProbeCase{"OtherProtocol", [](StoreFixture &) { return QStringLiteral("ftp://127.0.0.1/a.rar"); }, false,
                  "下载地址无效"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModNetWorkTest, StalledServerFailsWithTheRequestsOwnTimeout)
{
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 100);
    // The clock is not manual in this test, so it really waits until the request gives up.
    store.Server().SetStall(true);
    QString error;
    // The message must be the request's own and not one of the two elapsed-time texts, which start
    // differently.
    EXPECT_FALSE(CheckUrl(url, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("操作超时"))) << error.toStdString();
}

// One run with simulated durations: start is the tick count at the beginning, openMs and sendMs
// are how far the clock moves during the two calls.
struct ElapsedCase {
    const char *name;
    quint32 start;
    quint32 openMs;
    quint32 sendMs;
    bool answered;
    const char *error;
    bool sent; // whether send ran
};

void PrintTo(const ElapsedCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckUrlElapsedTest : public ModNetWorkTest, public ::testing::WithParamInterface<ElapsedCase> {};

// The request object's calls "take" as long as the manual clock is moved while they run.
TEST_P(CheckUrlElapsedTest, ElapsedTimeRules)
{
    const ElapsedCase &c = GetParam();
    const QString url = store.AddPackage(QStringLiteral("a.rar"), 100);
    // Created before the observer is set, since the observer moves this clock. The starting value
    // matters only for the cases near the counter's wrap.
    Tick::ManualTicks ticks(c.start);
    QList<HttpRequest::Stage> stages;
    HttpRequest::SetObserver([&](HttpRequest::Stage s) {
        stages.append(s);
        // Moves the clock while the request is inside CheckUrl. With start 1000 and openMs 2001
        // the clock reads 3001 after opening, which is 2001 ms elapsed and over the limit of 2000.
        ticks.Advance(s == HttpRequest::Stage::Opened ? c.openMs : c.sendMs);
    });
    QString error;
    EXPECT_EQ(CheckUrl(url, error), c.answered);
    EXPECT_EQ(error, QString::fromUtf8(c.error));
    // Tells giving up after a slow open, where nothing is sent, from giving up after a slow send.
    EXPECT_EQ(stages.contains(HttpRequest::Stage::Sent), c.sent);
}

// Both limits are inclusive: 2000 and 5000 pass, 2001 and 5001 fail. They are measured separately,
// since 2000 + 5000 = 7000 ms in total still passes. 0xFFFFFF00 lies 256 ticks before the 32-bit
// wrap, so 300 ms later the counter reads 44; unsigned subtraction still gives 300, whereas a
// signed or wider difference would not.
INSTANTIATE_TEST_SUITE_P(
    Elapsed, CheckUrlElapsedTest,
    ::testing::Values(ElapsedCase{"OpenOver2000", 1000, 2001, 0, false, "连接网络超时，请稍后再试！", false},
                      ElapsedCase{"OpenOf2000Passes", 1000, 2000, 0, true, "", true},
                      ElapsedCase{"SendOf5000Passes", 1000, 0, 5000, true, "", true},
                      ElapsedCase{"SendOver5000", 1000, 0, 5001, false, "网速太慢，请稍后再试！", true},
                      ElapsedCase{"BothAtTheirLimits", 1000, 2000, 5000, true, "", true},
                      ElapsedCase{"AcrossTheCounterWrap", 0xFFFFFF00u, 300, 300, true, "", true},
                      ElapsedCase{"OpenOverAcrossTheWrap", 0xFFFFFF00u, 2001, 0, false, "连接网络超时，请稍后再试！",
                                  false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModNetWorkTest, ARequestErrorWinsOverTheSlowMessage)
{
    Tick::ManualTicks ticks;
    HttpRequest::SetObserver([&](HttpRequest::Stage s) {
        // 6000 ms is over the send limit of 5000, so both failures apply at once and the more
        // telling one, the refused connection, must be reported.
        if (s == HttpRequest::Stage::Sent)
            ticks.Advance(6000);
    });
    QString error;
    EXPECT_FALSE(CheckUrl(QStringLiteral("http://127.0.0.1:%1/a.rar").arg(StoreFixture::ClosedLoopbackPort()), error));
    EXPECT_NE(error, TooSlow);
    EXPECT_EQ(error, QStringLiteral("无法与服务器建立连接（连接被拒绝）"));
}

// ---- GetServiceDomain and CheckDNS with a substituted online-service object ----

struct FakeApiLog {
    int made = 0;
    QString domain = QStringLiteral("http://service.one");
    bool failDomain = false;
    bool dnsAnswer = true;
    bool failDns = false;
    // Filled by both GetDomain and CheckDNSEx, in the order of the calls.
    QList<bool> flags;
    QList<qint32> timeouts;
};

class FakeApi : public TalvoApi {
public:
    explicit FakeApi(FakeApiLog &log) : m_log(log) {}
    QString GetDomain(bool &flag) override
    {
        // Recorded before the possible throw, so failed calls appear in the log too.
        m_log.flags.append(flag);
        if (m_log.failDomain)
            throw OrbaError(-1, QStringLiteral("TalvoApi"), QStringLiteral("no domain"));
        return m_log.domain;
    }
    bool CheckDNSEx(qint32 &timeoutMs, bool &flag) override
    {
        m_log.timeouts.append(timeoutMs);
        m_log.flags.append(flag);
        if (m_log.failDns)
            throw OrbaError(-1, QStringLiteral("TalvoApi"), QStringLiteral("no network"));
        return m_log.dnsAnswer;
    }
    QVariant loginAssistant() override { return {}; }
    QVariant UpdateSales(const QString &, qint32) override { return {}; }

private:
    // A reference to the fixture's log, which must outlive each object the factory makes.
    FakeApiLog &m_log;
};

class ModNetWorkFakeApiTest : public ModNetWorkTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the factory is installed on a state that is already
        // clean.
        ModNetWorkTest::SetUp();
        // Captures the fixture; the inherited TearDown replaces the factory before the fixture is
        // destroyed.
        SetTalvoApiFactory([this] {
            ++log.made;
            return std::make_unique<FakeApi>(log);
        });
    }
    FakeApiLog log;
};

TEST_F(ModNetWorkFakeApiTest, DomainIsAskedOnceThenCached)
{
    EXPECT_EQ(GetServiceDomain(true, false), QStringLiteral("http://service.one"));
    EXPECT_EQ(App().ServiceDomain, QStringLiteral("http://service.one"));
    log.domain = QStringLiteral("http://service.two");
    EXPECT_EQ(GetServiceDomain(false, false), QStringLiteral("http://service.one"));
    EXPECT_EQ(log.made, 1);
    // A single entry: the second call, which passed false, was answered from App().ServiceDomain
    // and never reached the object.
    EXPECT_EQ(log.flags, QList<bool>{true});
}

TEST_F(ModNetWorkFakeApiTest, RefreshAsksAgain)
{
    GetServiceDomain(false, false);
    log.domain = QStringLiteral("http://service.two");
    // The second argument bypasses the cached domain and makes a new object, hence two in all.
    EXPECT_EQ(GetServiceDomain(false, true), QStringLiteral("http://service.two"));
    EXPECT_EQ(log.made, 2);
}

TEST_F(ModNetWorkFakeApiTest, FailureGivesTheDefaultAndKeepsTheCache)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    // With the variable unset, the fallback is the built-in default rather than a setting from the
    // machine running the tests.
    domain.Unset();
    App().ServiceDomain = QStringLiteral("http://held");
    log.failDomain = true;
    EXPECT_EQ(GetServiceDomain(false, true), DefaultServiceDomain);
    // The default is returned but not stored, so a failed refresh does not lose a domain that
    // worked before.
    EXPECT_EQ(App().ServiceDomain, QStringLiteral("http://held"));

    App().ServiceDomain.clear();
    // A set variable takes the place of the built-in default. This fallback is not cached either,
    // so the next call asks the service again.
    domain.Set(QStringLiteral("http://set.by.setting:1"));
    EXPECT_EQ(GetServiceDomain(false, false), QStringLiteral("http://set.by.setting:1"));
    EXPECT_TRUE(App().ServiceDomain.isEmpty());
}

TEST_F(ModNetWorkFakeApiTest, CheckDnsHandsOnTimeoutAndFlag)
{
    EXPECT_TRUE(CheckDNS(3000, true));
    log.dnsAnswer = false;
    EXPECT_FALSE(CheckDNS(3000, false));
    EXPECT_EQ(log.timeouts, (QList<qint32>{3000, 3000}));
    EXPECT_EQ(log.flags, (QList<bool>{true, false}));
    EXPECT_EQ(log.made, 2); // a new object for each call
}

TEST_F(ModNetWorkFakeApiTest, CheckDnsErrorGivesFalse)
{
    log.failDns = true;
    EXPECT_FALSE(CheckDNS(3000, true));
    // A factory that yields no object is treated like a failing check: the answer is false and
    // nothing is thrown.
    SetTalvoApiFactory([] { return std::unique_ptr<TalvoApi>(); });
    EXPECT_FALSE(CheckDNS(3000, true));
}

// ---- with the default object against the store ----

TEST_F(ModNetWorkTest, DefaultObjectAsksTheStore)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    domain.Set(store.BaseUrl());
    // The fallback would give this same address, so the result alone proves little; the server's
    // call list below shows that the service was really asked.
    EXPECT_EQ(GetServiceDomain(false, false), store.BaseUrl());
    EXPECT_TRUE(CheckDNS(3000, false));
    const auto calls = store.Server().Calls();
    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].path, QStringLiteral("/api/domain"));
    EXPECT_EQ(calls[1].path, QStringLiteral("/api/ping"));
}

TEST_F(ModNetWorkTest, NoServiceMeansNoNetwork)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    domain.Set(QStringLiteral("http://127.0.0.1:%1").arg(StoreFixture::ClosedLoopbackPort()));
    EXPECT_FALSE(CheckDNS(3000, true));
    EXPECT_EQ(GetServiceDomain(false, false), ServiceDomainSetting());
    // Nothing is cached on failure, so the domain is asked for again once the service is back.
    EXPECT_TRUE(App().ServiceDomain.isEmpty());
}

} // namespace
