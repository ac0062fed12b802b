// The online-service object against the store server, and the factory that tests substitute.
#include "platform/onlineservice/TalvoApi.h"
#include "platform/error/OrbaError.h"
#include "support/StoreFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A loopback port that takes connections (the kernel's backlog) and never answers.
class SilentServer {
public:
    // accept is not called: the kernel completes the connection from the backlog, so a client
    // connects and then waits for an answer in vain.
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the kernel choose a free one.
        // getsockname then reads the choice back into the same struct.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_socket, 8);
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
};

class TalvoApiTest : public ::testing::Test {
protected:
    StoreFixture store;
    // Declared after store, because its initialiser needs the server's address and members are
    // built in order of declaration. The added slash must be dropped again, or the expected domain
    // and paths would not match.
    std::unique_ptr<TalvoApi> api = CreateHttpTalvoApi(store.BaseUrl() + QStringLiteral("/"));
};

TEST_F(TalvoApiTest, GetDomainAsksTheServiceAndHandsOnTheFlag)
{
    // The flag is taken by reference, so a literal cannot be passed. true must arrive as flag=1
    // and false as flag=0.
    bool flag = true;
    EXPECT_EQ(api->GetDomain(flag), store.BaseUrl());
    bool off = false;
    api->GetDomain(off);
    const auto calls = store.Server().Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].path, QStringLiteral("/api/domain"));
    EXPECT_EQ(calls[0].query, QStringLiteral("flag=1"));
    EXPECT_EQ(calls[1].query, QStringLiteral("flag=0"));
}

TEST_F(TalvoApiTest, CheckDNSExIsTrueWhenTheServiceAnswers)
{
    qint32 timeout = 3000;
    bool flag = false;
    EXPECT_TRUE(api->CheckDNSEx(timeout, flag));
    ASSERT_EQ(store.Server().Calls().size(), 1);
    EXPECT_EQ(store.Server().Calls()[0].path, QStringLiteral("/api/ping"));
}

TEST_F(TalvoApiTest, CheckDNSExFailsWhenNothingListens)
{
    auto closed = CreateHttpTalvoApi(QStringLiteral("http://127.0.0.1:%1").arg(StoreFixture::ClosedLoopbackPort()));
    qint32 timeout = 3000;
    bool flag = true;
    // An unreachable service is reported by raising, not by returning false.
    EXPECT_THROW(closed->CheckDNSEx(timeout, flag), OrbaError);
}

TEST_F(TalvoApiTest, CheckDNSExFailsWhenTheAnswerDoesNotComeWithinTheTimeout)
{
    SilentServer silent;
    auto mute = CreateHttpTalvoApi(silent.Url());
    qint32 timeout = 200;
    bool flag = true;
    try {
        mute->CheckDNSEx(timeout, flag);
        FAIL() << "a service that does not answer is not usable";
    } catch (const OrbaError &e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("操作超时"))) << e.description().toStdString();
    }
}

TEST_F(TalvoApiTest, UpdateSalesPostsTheCodeAndCountEncoded)
{
    // The & and = in the code would otherwise split the form body into extra fields. They become
    // %26 and %3D, and each Chinese character becomes its three UTF-8 bytes, 记 for example
    // %E8%AE%B0.
    api->UpdateSales(QStringLiteral("记账&A=1"), 1);
    ASSERT_EQ(store.Server().Calls().size(), 1);
    const StoreServer::Call c = store.Server().Calls()[0];
    EXPECT_EQ(c.path, QStringLiteral("/api/sales"));
    EXPECT_EQ(c.body, QStringLiteral("code=%E8%AE%B0%E8%B4%A6%26A%3D1&count=1"));
}

TEST_F(TalvoApiTest, LoginAssistantIsRecorded)
{
    EXPECT_EQ(api->loginAssistant().toString(), QStringLiteral("OK"));
    ASSERT_EQ(store.Server().Calls().size(), 1);
    EXPECT_EQ(store.Server().Calls()[0].path, QStringLiteral("/api/assistant/login"));
}

TEST_F(TalvoApiTest, ServiceThatAnswersAnErrorRaises)
{
    // A domain whose API paths do not exist: the package folder answers 404.
    auto wrong = CreateHttpTalvoApi(store.BaseUrl() + QStringLiteral("/packages"));
    bool flag = false;
    // A 404 is a complete HTTP answer, so the object itself has to turn that status into an error.
    EXPECT_THROW(wrong->GetDomain(flag), OrbaError);
    EXPECT_THROW(wrong->UpdateSales(QStringLiteral("A"), 1), OrbaError);
}

// Gives fixed answers without any network. The counting is done by the factory in the test below,
// not here.
class CountingApi : public TalvoApi {
public:
    QString GetDomain(bool &) override { return QStringLiteral("http://fake"); }
    bool CheckDNSEx(qint32 &, bool &) override { return true; }
    QVariant loginAssistant() override { return {}; }
    QVariant UpdateSales(const QString &, qint32) override { return {}; }
};

TEST(TalvoApiFactory, SubstitutedFactoryMakesEveryObjectUntilReset)
{
    int made = 0;
    // The factory is global and this one refers to a local counter, so it must be reset before the
    // test returns.
    SetTalvoApiFactory([&] {
        ++made;
        return std::make_unique<CountingApi>();
    });
    bool flag = false;
    EXPECT_EQ(CreateTalvoApi()->GetDomain(flag), QStringLiteral("http://fake"));
    CreateTalvoApi();
    EXPECT_EQ(made, 2);
    SetTalvoApiFactory({});
    CreateTalvoApi();
    // The object made after the reset came from the default factory, so the count stays at 2.
    EXPECT_EQ(made, 2);
}

TEST(TalvoApiFactory, AFactoryThatMakesNothingRaises)
{
    SetTalvoApiFactory([] { return std::unique_ptr<TalvoApi>(); });
    // A null pointer from the factory is turned into an error, so callers can use the result
    // without checking it.
    EXPECT_THROW(CreateTalvoApi(), OrbaError);
    SetTalvoApiFactory({});
}

TEST(TalvoApiFactory, DefaultObjectSpeaksToTheDomainSetting)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    StoreFixture store;
    // Set only now because the server's address is not known before it starts. The trailing slash
    // must not appear in the setting that is read back.
    domain.Set(store.BaseUrl() + QStringLiteral("/"));
    EXPECT_EQ(ServiceDomainSetting(), store.BaseUrl());
    bool flag = false;
    EXPECT_EQ(CreateTalvoApi()->GetDomain(flag), store.BaseUrl());
    // Only GetDomain reached the server: reading the setting and creating the object send nothing.
    EXPECT_EQ(store.Server().Calls().size(), 1);
}

TEST(TalvoApiFactory, BlankSettingGivesTheDefaultDomain)
{
    ScopedEnv domain("ORBA_SERVICE_DOMAIN");
    // A value of blanks counts as no value and gives the same result as the unset variable below.
    domain.Set(QStringLiteral("  "));
    EXPECT_EQ(ServiceDomainSetting(), DefaultServiceDomain);
    domain.Unset();
    // Compared with the literal text, so a change to the default constant does not go unnoticed.
    EXPECT_EQ(ServiceDomainSetting(), QStringLiteral("http://127.0.0.1:18620"));
}

} // namespace
