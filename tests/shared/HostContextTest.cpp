/*
 * Exercises the shared accessors that read the host's login values, the registry, the user
 * settings and the application state kept per thread. The fixture clears that state and plugs in a
 * fake host; a test then changes the fake's values or the registry text and calls the free
 * functions under test. Product path, debug mode and ID splitting are driven by tables whose row
 * names become the test names. Where a failure is expected, the thrown OrbaError is reduced to its
 * number.
 */
#include "shared/OrbaConstants.h"
#include "shared/RegistryFixture.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "platform/error/OrbaError.h"
#include <QDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A new fixture object, and so a new FakeHost, is built for each test. The application state
// outlives the fixture, which is why it is reset both before and after.
class HostContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppState();
        // Attached after the reset, so that the reset cannot take the tab away again.
        App().objTab = host.tab;
    }
    void TearDown() override { ResetAppState(); }
    FakeHost host;
};

// Gives the number of the OrbaError that fn throws, or 0 when fn returns normally, so expecting 91
// also proves that something was thrown. Exceptions of other types pass through and fail the test.
qint32 errorNumberOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OrbaError &e) {
        return e.number();
    }
    return 0;
}

TEST_F(HostContext, LoginAccessorsReadTheHostAtEveryCall)
{
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("42");
    host.login->values[QStringLiteral("ProductID")] = QStringLiteral("pxd-01");
    host.login->values[QStringLiteral("ProductVersion")] = QStringLiteral("12.1.3");
    EXPECT_EQ(GetUserID(), 42);
    EXPECT_EQ(GetProductID(), QStringLiteral("pxd-01")) << "not upper-cased";
    EXPECT_EQ(GetProductVersion(), QStringLiteral("12.1.3"));
    // The value changes between two calls without a reset, so a cached 42 would fail here. The
    // blanks around the 7 must not count as a type mismatch.
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral(" 7 ");
    EXPECT_EQ(GetUserID(), 7);
}

TEST_F(HostContext, LoginAccessorsLetErrorsThrough)
{
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("abc");
    EXPECT_EQ(errorNumberOf([] { GetUserID(); }), ErrorNumber::TypeMismatch);
    // An empty ID is an error like "abc"; it is not read as user 0.
    host.login->values[QStringLiteral("ClientUserID")] = QString();
    EXPECT_EQ(errorNumberOf([] { GetUserID(); }), ErrorNumber::TypeMismatch);
    // A tab without a frame and, further down, no tab at all both end in error 91.
    host.tab->hasFrame = false;
    EXPECT_EQ(errorNumberOf([] { GetProductID(); }), 91);
    App().objTab.reset();
    EXPECT_EQ(errorNumberOf([] { GetProductVersion(); }), 91);
    TraceStep(QStringLiteral("Start")); // does nothing, needs nothing
}

const QByteArray kMainKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\n";
const QByteArray kWowKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora\\OrbaPRODUCT]\n";

TEST_F(HostContext, ProductKeyFallsBackToTheWow6432NodeTwin)
{
    RegistryFile reg(kMainKey + "PATH=/opt/host/\n");
    EXPECT_EQ(GetProductRegKey(), Orba::ProductRegKey);
    // The main key exists here but its PATH is empty, which counts the same as a missing one, so
    // the twin is chosen.
    reg.write(kMainKey + "PATH=\n" + kWowKey + "PATH=/opt/wow/\n");
    EXPECT_EQ(GetProductRegKey(), Orba::ProductRegKeyWow6432);
    // With neither key present the twin's name still comes back. A non-empty result therefore does
    // not prove that the product is installed.
    reg.write("");
    EXPECT_EQ(GetProductRegKey(), Orba::ProductRegKeyWow6432);
}

struct PathCase {
    const char *name;
    // GoogleTest finds this friend by the argument's type and prints the case name instead of the
    // struct's raw bytes.
    friend void PrintTo(const PathCase &c, std::ostream *os) { *os << c.name; }
    const char *productId;
    const char *version;
    QByteArray registry;
    QString expected; // '/' stands for the native separator
};

// Takes the state handling from HostContext and only the parameter access from WithParamInterface;
// deriving from TestWithParam as well would bring in a second Test base.
class ProductPath : public HostContext, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ProductPath, FollowsTheRegistryRules)
{
    const PathCase &c = GetParam();
    RegistryFile reg(c.registry);
    // The product code comes from the shared state here, not from the login values, and is stored
    // in the spelling the case gives.
    App().ProductID = QString::fromLatin1(c.productId);
    QString expected = c.expected;
    expected.replace(u'/', QDir::separator());
    EXPECT_EQ(GetProductPath(QString::fromLatin1(c.version)).toStdString(), expected.toStdString());
}

// Built from kMainKey during static initialisation, so it has to stay below it in this file.
const QByteArray kHost = kMainKey + "PATH=/opt/host/\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductPath,
    ::testing::Values(
        PathCase{"AdvancedAt12_0", "PXD-01", "12.0", kHost, QStringLiteral("/opt/host/")},
        PathCase{"AdvancedAt12_1", "PXD-01", "12.1", kHost, QStringLiteral("/opt/host/Advanced/")},
        PathCase{"AdvancedAt13", "PXD-01", "13", kHost, QStringLiteral("/opt/host/Advanced/")},
        PathCase{"AdvancedWithAFurtherPart", "PXD-01", "12.1.5", kHost, QStringLiteral("/opt/host/Advanced/")},
        PathCase{"LowerCaseCodeGetsNoSubfolder", "pxd-01", "13", kHost, QStringLiteral("/opt/host/")},
        PathCase{"OtherCodeGetsNoSubfolder", "PXB-01", "13", kHost, QStringLiteral("/opt/host/")},
        PathCase{"VersionWithoutNumber", "PXD-01", "beta", kHost, QStringLiteral("/opt/host/")},
        PathCase{"SeparatorAdded", "PXB-01", "1", kMainKey + "PATH=/opt/host\n", QStringLiteral("/opt/host/")},
        PathCase{"BackslashAlreadyThere", "PXB-01", "1", kMainKey + "PATH=C:\\Host\\\n", QStringLiteral("C:\\Host\\")},
        PathCase{"SubfolderAfterBackslash", "PXD-01", "12.1", kMainKey + "PATH=C:\\Host\\\n",
                 QStringLiteral("C:\\Host\\Advanced/")},
        PathCase{"FromTheWowKey", "PXB-01", "1", kWowKey + "PATH=/opt/wow\n", QStringLiteral("/opt/wow/")},
        PathCase{"NoInstallation", "PXD-01", "13", QByteArray(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostContext, EditionKeysOfTheTradeLineOnly)
{
    QStringList keys;
    // The mixed spellings show that case is ignored here, whereas the product path treats pxd-01
    // as a different code.
    for (const char *code : {"PXB-01", "PXB-02", "pxb-03", "PXB-04", "Pxb-05"}) {
        const QString key = GetEditionRegKey(QString::fromLatin1(code));
        EXPECT_TRUE(key.startsWith(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\") + Orba::TradeLineRegKey +
                                   QStringLiteral("\\")))
            << key.toStdString();
        keys << key;
    }
    // Five keys remain only if no two editions share a subkey.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 5) << "one subkey per edition";
    // Near misses: a number past the last edition, a code cut short, an empty one and one with a
    // leading blank, which is not trimmed. Each gives an empty key, not an error.
    for (const char *code : {"PXC-01", "PXD-01", "PXA-01", "PXE-02", "PXB-06", "PXB-0", "", " PXB-01"})
        EXPECT_EQ(GetEditionRegKey(QString::fromLatin1(code)), QString()) << code;
}

struct DebugCase {
    const char *name;
    friend void PrintTo(const DebugCase &c, std::ostream *os) { *os << c.name; }
    QByteArray registry;
    bool expected;
};

class DebugMode : public HostContext, public ::testing::WithParamInterface<DebugCase> {};

// Only the value 1 switches debug mode on; "True" does not. The value's name is matched without
// regard to case. Unlike the product key lookup, there is no fallback to Wow6432Node.
TEST_P(DebugMode, IsOnOnlyForOneUnderTheProductKey)
{
    RegistryFile reg(GetParam().registry);
    EXPECT_EQ(IsDebugMode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DebugMode,
                         ::testing::Values(DebugCase{"One", kMainKey + "isDebug=1\n", true},
                                           DebugCase{"NameInOtherCase", kMainKey + "ISDEBUG=1\n", true},
                                           DebugCase{"Zero", kMainKey + "isDebug=0\n", false},
                                           DebugCase{"True", kMainKey + "isDebug=True\n", false},
                                           DebugCase{"Absent", kMainKey + "PATH=/x\n", false},
                                           DebugCase{"OnlyUnderWow6432Node", kWowKey + "isDebug=1\n", false},
                                           DebugCase{"NoFile", QByteArray(), false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostContext, TraceSettingIsPerUser)
{
    UserSettingsFolder folder;
    // A setting that was never saved reads as an empty string, not as an error. The read after
    // SaveSetting must see the new value at once.
    EXPECT_EQ(GetTraceSetting(), QString());
    Registry::SaveSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug"),
                          QStringLiteral("1"));
    EXPECT_EQ(GetTraceSetting(), QStringLiteral("1"));
}

struct SplitCase {
    const char *name;
    friend void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }
    QString ids;
    QStringList expected;
};

// Uses no HostContext, since splitting works on its argument alone.
class DeletedIds : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DeletedIds, SplitAtTheBarSkippingEmptyPieces)
{
    EXPECT_EQ(SplitDeletedAppIDs(GetParam().ids), GetParam().expected);
}

// The bar ends an ID rather than separating two, so "1001|1002|" gives two pieces and no empty
// third. A missing last bar is accepted, and repeated IDs are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeletedIds,
    ::testing::Values(SplitCase{"TwoIds", QStringLiteral("1001|1002|"), {QStringLiteral("1001"), QStringLiteral("1002")}},
                      SplitCase{"Empty", QString(), {}},
                      SplitCase{"OnlyBars", QStringLiteral("||"), {}},
                      SplitCase{"OneWithoutBar", QStringLiteral("1001"), {QStringLiteral("1001")}},
                      SplitCase{"SameIdTwice", QStringLiteral("7|7|"), {QStringLiteral("7"), QStringLiteral("7")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostContext, EachThreadHasItsOwnState)
{
    App().DataBaseType = 1;
    App().DeletedAppIDs = QStringLiteral("1|");
    bool emptyThere = false;
    // The lambda evaluates App() on the new thread. The join comes before emptyThere is read, so
    // the two threads never touch it at the same time.
    std::thread([&] { emptyThere = !App().objTab && App().DataBaseType == 0 && App().DeletedAppIDs.isEmpty(); }).join();
    EXPECT_TRUE(emptyThere);
    // Still true because this thread's DataBaseType of 1 was not disturbed by the other thread's
    // look at its own state.
    EXPECT_TRUE(IsAccessDialect());
}

} // namespace
