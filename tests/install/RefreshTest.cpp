// The host's refreshes of default and host-integrated apps, the desk-item purge and the main-form
// import, on the demo seed.
#include "InstallEnv.h"
#include "support/ScopedEnv.h"
#include "download/CDLTasks.h"
#include "resources/Resources.h"
#include "support/MsgBoxRecorder.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The result is sorted, so expected lists don't depend on the order in which the database returns
// rows. Duplicates are kept, and a row written twice therefore fails a comparison. A NULL name
// comes out as an empty string.
QStringList Names(const InstallEnv &env, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    for (const QVariantMap &row : env.db.rows(sql, params))
        out << row.value(QStringLiteral("FName")).toString();
    out.sort();
    return out;
}

QStringList DeskNames(const InstallEnv &env)
{
    return Names(env, QStringLiteral("select FName from t_AP_DeskItem where FUserID=1"));
}

// Both preference helpers ask for FAppType=0. Rows of host-integrated apps, which have FAppType=1,
// appear in neither list.
QStringList LocalPreferences(const InstallEnv &env)
{
    return Names(env, QStringLiteral("select FName from t_AP_PreferApp where FUserID=1 and FIsLocal=1 and FAppType=0"));
}

QStringList OnlinePreferences(const InstallEnv &env)
{
    return Names(env, QStringLiteral("select FName from t_AP_PreferApp where FUserID=1 and FIsLocal=0 and FAppType=0"));
}

struct Seeded : ::testing::Test {
    std::unique_ptr<InstallEnv> env;
    // Builds a seeded world. SetUp opens the default one; a test that needs another product or
    // dialect calls this again and loses all it had prepared.
    void open(const QString &product = QStringLiteral("PXD-01"), const QString &version = QStringLiteral("12.0"),
              int dataBaseType = 0)
    {
        // The old world goes first. InstallEnv remembers the process's earlier TEMP and registry
        // values, and a plain assignment would build the new world before the old one is destroyed
        // and its cleanup runs.
        env.reset();
        env = std::make_unique<InstallEnv>(dataBaseType, product, version, true);
    }
    // Serves a good package for a seeded app and points its address at it.
    void serve(const QString &id)
    {
        env->db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                     {env->publish(id, InstallEnv::Package(id)), id});
    }
    void unreachable(const QString &id)
    {
        // The store server is started but has no such archive, so the download fails with an
        // answer and not by a time-out.
        env->db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"),
                     {env->store().Url(QStringLiteral("gone.rar")), id});
    }
    QString iconFolder() const { return env->installDir() + QStringLiteral("/Graphics/MainForm/"); }
    // The file's content is its own name. A picture read back from FImage thus tells which icon
    // file it was taken from.
    void putIcon(const QString &file)
    {
        QFile f(iconFolder() + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
    void SetUp() override { open(); }
};

// ---- RefreshDefaultApp ----------------------------------------------------------------------

TEST_F(Seeded, DefaultRefreshGivesLocalDefaultsAndInstallsOnlineDefaults)
{
    serve(QStringLiteral("1001"));
    serve(QStringLiteral("1007"));
    // Everything local is done when this returns, including one desktop refresh. The online
    // defaults are just queued by then and complete while waitCompleted runs the event loop.
    env->add().RefreshDefaultApp();
    // Host functions of the template on the desk; host pages and the boss report by the import.
    EXPECT_EQ(LocalPreferences(*env),
              (QStringList{"BaseInfo", "Ledger", "OrbaBOSSRpt", "Report", "SeqBook", "Voucher"}));
    // A preference doesn't imply a desk item: BaseInfo, Report and SeqBook are recorded as
    // preferences but stay off the desk.
    EXPECT_EQ(DeskNames(*env), (QStringList{"Ledger", "OrbaBOSSRpt", "Voucher"}));
    EXPECT_EQ(env->refreshedPages(), QStringList{QStringLiteral("Desktop")});

    ASSERT_TRUE(env->waitCompleted(2));
    for (const auto &c : env->completions)
        EXPECT_TRUE(c.ok) << c.message.toStdString();
    // An online default gets its preference from its own successful install, not from the refresh
    // that started it.
    EXPECT_EQ(OnlinePreferences(*env), (QStringList{"HX_Attend", "HX_TaxCal"}));
    EXPECT_EQ(DeskNames(*env), (QStringList{"HX_Attend", "HX_TaxCal", "Ledger", "OrbaBOSSRpt", "Voucher"}));
    // Pushed installs: no unpack boxes, the push action in the log.
    const auto log = env->host.callsOf(QStringLiteral("WriteAppLog"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].args.value(1).toString().startsWith(QStringLiteral("推送")));
    EXPECT_EQ(log[0].args.value(2).toString(), QStringLiteral("1"));

    // A user who has every template row: only the purge, the import and the refresh run.
    const int tasks = env->add().DLs()->Count();
    env->host.clearCalls();
    env->add().RefreshDefaultApp();
    EXPECT_EQ(env->add().DLs()->Count(), tasks);
    // The list holds all host calls since the clearing, so this also shows that no log was written
    // and no app registered.
    EXPECT_EQ(env->host.callTexts(), QStringList{QStringLiteral("Page:Desktop.FireRefresh(true)")});
    EXPECT_EQ(DeskNames(*env), (QStringList{"HX_Attend", "HX_TaxCal", "Ledger", "OrbaBOSSRpt", "Voucher"}));
    // Six local and two online preferences make 8; a second refresh that inserted again would
    // raise the number.
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_PreferApp"), QStringLiteral("FUserID=1")), 8);
}

// The refresh yields once per local default; an owner that drops its instance there ends the
// refresh, and nothing more is written.
TEST_F(Seeded, OwnerMayDropTheInstanceWhileTheRefreshYields)
{
    env->db.exec(QStringLiteral("delete from t_AP_PreferApp where FIsLocal=0"));
    auto add = std::make_unique<clsAddApp>();
    add->SetPlatFrame(env->host.frame);
    add->SetPatchDir(env->patchDir());
    QTimer::singleShot(0, [&] { add.reset(); });
    add->RefreshDefaultApp();
    EXPECT_EQ(add, nullptr);
    // The first local default was given; the refresh stopped at its yield.
    EXPECT_EQ(LocalPreferences(*env).size(), 1);
    EXPECT_TRUE(env->refreshedPages().isEmpty());
}

TEST_F(Seeded, TemplateDefaultThatIsNoFunctionStillGetsItsPreference)
{
    // Removes the online defaults, so no downloads are started and the local part can be judged
    // alone.
    env->db.exec(QStringLiteral("delete from t_AP_PreferApp where FIsLocal=0"));
    // The values are user, name, FIsLocal and FAppType: one name that no function has, one NULL
    // and one empty name.
    env->db.exec(QStringLiteral("insert into t_AP_PreferApp values (0,'NoSuchFunc',1,0),(0,NULL,1,0),(0,'',1,0)"));
    env->add().RefreshDefaultApp();
    EXPECT_TRUE(LocalPreferences(*env).contains(QStringLiteral("NoSuchFunc")));
    EXPECT_FALSE(DeskNames(*env).contains(QStringLiteral("NoSuchFunc")));
    // Rows without a name are passed over; the rest of the refresh ran.
    EXPECT_TRUE(DeskNames(*env).contains(QStringLiteral("Voucher")));
    env->add().RefreshDefaultApp();
    // The preference is what marks a default as given. It is written for the unknown name too, so
    // the second refresh finds it and adds no other row.
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_PreferApp"), QStringLiteral("FUserID=1 and FName='NoSuchFunc'")), 1);
}

TEST_F(Seeded, FailedOnlineDefaultIsStartedAgainAtEveryRefresh)
{
    // Leaves HX_Attend, app 1001, as the single online default, so each refresh below can start
    // one install at most.
    env->db.exec(QStringLiteral("delete from t_AP_PreferApp where FName='HX_TaxCal'"));
    unreachable(QStringLiteral("1001"));
    env->add().RefreshDefaultApp();
    ASSERT_TRUE(env->waitCompleted(1));
    EXPECT_FALSE(env->completions[0].ok);
    // No preference is written on failure, and that absence is what makes the next refresh try the
    // app again.
    EXPECT_TRUE(OnlinePreferences(*env).isEmpty());
    env->add().RefreshDefaultApp();
    // completions grows over the whole test, so the waits ask for 1, 2 and 3, and the newest
    // result is at index n-1.
    ASSERT_TRUE(env->waitCompleted(2));
    EXPECT_EQ(env->completions[1].appId, QStringLiteral("1001"));
    EXPECT_TRUE(OnlinePreferences(*env).isEmpty());
    // Once the package is there, the install succeeds and the app is not offered again.
    serve(QStringLiteral("1001"));
    env->add().RefreshDefaultApp();
    ASSERT_TRUE(env->waitCompleted(3));
    EXPECT_TRUE(env->completions[2].ok) << env->completions[2].message.toStdString();
    EXPECT_EQ(OnlinePreferences(*env), QStringList{QStringLiteral("HX_Attend")});
}

TEST_F(Seeded, TradeLineDefaultsUseTheModuleForm)
{
    // PXB-01 is the trade line, whose desk items are built from modules. The world from SetUp is
    // replaced before its tables are changed.
    open(QStringLiteral("PXB-01"));
    env->db.exec(QStringLiteral("delete from t_AP_PreferApp where FIsLocal=0"));
    env->db.exec(QStringLiteral("insert into t_AP_PreferApp values (0,'Account',1,0)"));
    env->add().RefreshDefaultApp();
    const auto rows
        = env->db.rows(QStringLiteral("select FInfo from t_AP_DeskItem where FUserID=1 and FName='Account'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]["FInfo"].toString().endsWith(QStringLiteral("|FCanRunInInit=1")));
    // No import for the trade line: no boss report.
    EXPECT_FALSE(DeskNames(*env).contains(QStringLiteral("OrbaBOSSRpt")));
}

TEST_F(Seeded, AccessDialectRefreshStillGivesPreferences)
{
    open(QStringLiteral("PXD-01"), QStringLiteral("12.0"), 1);
    env->db.exec(QStringLiteral("delete from t_AP_PreferApp where FIsLocal=0"));
    env->add().RefreshDefaultApp();
    // The function lookup is SQL Server only; the defaults are recorded all the same.
    EXPECT_EQ(LocalPreferences(*env),
              (QStringList{"BaseInfo", "Ledger", "OrbaBOSSRpt", "Report", "SeqBook", "Voucher"}));
    // Voucher and Ledger need the function lookup and therefore stay off the desk in this dialect.
    // The boss report is placed without it and is the one item left.
    EXPECT_EQ(DeskNames(*env), QStringList{QStringLiteral("OrbaBOSSRpt")});
}

// ---- RefreshIOrbaApp ------------------------------------------------------------------------

struct Integrated : Seeded {
    const QString boss = QStringLiteral("1012");
    QString configFolder() const { return env->appFolder(boss); }
    // Fakes an installed package: a config file in the app folder and the given current date. A
    // nullptr writes NULL and "" writes an empty string, two cases that the refresh meets
    // separately.
    void installed(const QString &fileName, const char *current)
    {
        QDir().mkpath(configFolder());
        QFile f(configFolder() + QLatin1Char('/') + fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<app/>");
        env->db.exec(QStringLiteral("update t_AP_Application set FCurrentDate=? where FID=?"),
                     {current ? QVariant(QString::fromLatin1(current)) : QVariant(), boss});
    }
    // Counts all tasks in the queue, not just the latest ones, so tests that refresh several times
    // cancel in between.
    int started() { return env->add().DLs()->Count(); }
};

TEST_F(Integrated, CurrentPackageStartsNothing)
{
    // The file is there and the date equals the catalogue's, so both conditions for leaving the
    // package alone are met.
    installed(QStringLiteral("Config.XML"), "2024-06-10 10:10:00");
    env->add().RefreshIOrbaApp();
    EXPECT_EQ(started(), 0);
    EXPECT_TRUE(env->host.callsOf(QStringLiteral("WriteAppLog")).empty());
}

TEST_F(Integrated, DatesCompareAsDatesWhateverTheirTextForm)
{
    // The same moment as in the test before, written with a T. A comparison of the texts for
    // equality would take it for another version.
    installed(QStringLiteral("Config.XML"), "2024-06-10T10:10:00");
    env->add().RefreshIOrbaApp();
    EXPECT_EQ(started(), 0);
    installed(QStringLiteral("Config.XML"), "2024/6/10 10:10:01"); // later than the catalogue
    env->add().RefreshIOrbaApp();
    EXPECT_EQ(started(), 0);
}

TEST_F(Integrated, NewerCatalogueVersionStartsAPushedInstall)
{
    // One second older than the catalogue's 10:10:00 is enough to start an install.
    installed(QStringLiteral("Config.XML"), "2024-06-10 10:09:59");
    env->add().RefreshIOrbaApp();
    ASSERT_EQ(started(), 1);
    // An integrated app is started with both flags set, so it runs as a pushed install and writes
    // no desk item. The position 2 in the log follows from the second flag.
    EXPECT_EQ(env->add().DLs()->Item(1)->Tag(), QStringLiteral("IsDefaultApp=1IsRefreshControlForm=1"));
    const auto log = env->host.callsOf(QStringLiteral("WriteAppLog"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text(), QStringLiteral("Data.WriteAppLog(HX_Boss,推送老板助手,2)"));
    env->add().Cancel();
}

TEST_F(Integrated, MissingFileOrDateStartsAnInstall)
{
    env->add().RefreshIOrbaApp(); // no file, no current date
    EXPECT_EQ(started(), 1);
    // Empties the queue, so that the next started() counts from 0 again.
    env->add().Cancel();
    QDir(configFolder()).removeRecursively();
    // With the dates made equal, the missing file is the one reason left for an install.
    env->db.exec(QStringLiteral("update t_AP_Application set FCurrentDate=FUpdateDate where FID=?"), {boss});
    env->add().RefreshIOrbaApp(); // no file, equal dates
    EXPECT_EQ(started(), 1);
    env->add().Cancel();
    installed(QStringLiteral("Config.XML"), "");
    env->add().RefreshIOrbaApp(); // file there, empty current date
    EXPECT_EQ(started(), 1);
    env->add().Cancel();
}

TEST_F(Integrated, EachRowIsJudgedOnItsOwn)
{
    // A second integrated app, current, listed after one that needs an install.
    env->db.exec(QStringLiteral("insert into t_AP_PreferApp values (0,'HX_Stock',0,1),(1,'HX_Boss',0,1)"));
    // HX_Stock is app 1013. Equal dates and the file made below mark it as current, so a verdict
    // carried over from HX_Boss would show as a second task.
    env->db.exec(QStringLiteral("update t_AP_Application set FCurrentDate=FUpdateDate where FID='1013'"));
    QDir().mkpath(env->appFolder(QStringLiteral("1013")));
    // The file stays empty: its presence counts, not its content.
    QFile f(env->appFolder(QStringLiteral("1013")) + QStringLiteral("/Config.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    env->add().RefreshIOrbaApp();
    // HX_Boss twice (two preference rows) is one task; HX_Stock none.
    ASSERT_EQ(started(), 1);
    EXPECT_EQ(env->add().DLs()->Item(1)->TaskKey(), boss);
    env->add().Cancel();
}

// An app folder that cannot be made ends an install at once with Completed; an owner that drops its
// instance there ends the refresh, and no later row is started.
struct DropInsideCompleted {
    std::unique_ptr<clsAddApp> add;
    int completions = 0;
    explicit DropInsideCompleted(InstallEnv &env)
    {
        // A file stands where the app-service folder would be.
        QDir().mkpath(env.patchDir());
        QFile blocker(env.patchDir() + QStringLiteral("/AppService"));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        add = std::make_unique<clsAddApp>();
        add->SetPlatFrame(env.host.frame);
        add->SetPatchDir(env.patchDir());
        QObject::connect(
            add.get(), &clsAddApp::Completed, add.get(),
            [this](bool &, QString &, QString &, bool &) {
                ++completions;
                add.reset();
            },
            Qt::DirectConnection);
    }
};

TEST_F(Integrated, OwnerMayDropTheInstanceInsideAnImmediateCompleted)
{
    env->db.exec(QStringLiteral("insert into t_AP_PreferApp values (0,'HX_Stock',0,1)")); // a second row to start
    DropInsideCompleted owner(*env);
    owner.add->RefreshIOrbaApp();
    EXPECT_EQ(owner.add, nullptr);
    EXPECT_EQ(owner.completions, 1);
}

TEST_F(Seeded, OwnerMayDropTheInstanceInsideAnImmediateCompletedOfAnOnlineDefault)
{
    DropInsideCompleted owner(*env); // the seed has two online defaults
    owner.add->RefreshDefaultApp();
    EXPECT_EQ(owner.add, nullptr);
    EXPECT_EQ(owner.completions, 1);
}

TEST_F(Integrated, InstalledPackageIsCurrentAtTheNextRefresh)
{
    serve(boss);
    env->add().RefreshIOrbaApp();
    ASSERT_TRUE(env->waitCompleted(1));
    ASSERT_TRUE(env->completions[0].ok) << env->completions[0].message.toStdString();
    // The package brings config.xml, while the other tests put down Config.XML. The refresh must
    // find the file under either spelling.
    EXPECT_TRUE(QFile::exists(configFolder() + QStringLiteral("/config.xml")));
    EXPECT_FALSE(DeskNames(*env).contains(QStringLiteral("HX_Boss"))); // no desk item for it
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    // Sweeps the queue before the baseline is taken, so that a later sweep can't hide a newly
    // started task in the count.
    env->add().DLs()->RemoveRrash();
    const int before = env->add().DLs()->Count();
    env->add().RefreshIOrbaApp();
    EXPECT_EQ(env->add().DLs()->Count(), before); // nothing new started
    EXPECT_EQ(env->completions.size(), 1u);
}

TEST_F(Integrated, UnreadableDateEndsTheRefreshQuietly)
{
    installed(QStringLiteral("Config.XML"), "not a date");
    env->add().RefreshIOrbaApp();
    // A date that can't be converted differs from an empty one: the empty one starts an install,
    // this one ends the refresh without a task and without an error to the caller.
    EXPECT_EQ(started(), 0);
}

// ---- PurgeDeskItems -------------------------------------------------------------------------

struct PurgeCase {
    const char *name;
    const char *product;
    int dataBaseType;
};

class Purge : public ::testing::TestWithParam<PurgeCase> { };

TEST_P(Purge, DeletesOnlyWhatStandsForNothing)
{
    const PurgeCase &c = GetParam();
    InstallEnv env(c.dataBaseType, QString::fromLatin1(c.product), QStringLiteral("12.0"), true);
    // The product code decides which function table applies: modules for PXB, elements for PXD.
    const bool module = QString::fromLatin1(c.product).startsWith(QLatin1String("PXB"));
    // Kept: host pages, functions of the product, the user's app codes. Gone: the rest.
    QStringList kept{"SeqBook", "OrbaBOSSRpt", "Schedule", "HX_Contract", "Account"};
    // A nameless function is known on the desk by its number. 10 exists for the module line and 11
    // for the element line.
    kept << (module ? QStringLiteral("10") : QStringLiteral("11")); // functions without a name
    QStringList gone{"OldFunc", "HX_Attend"};
    // A function of the other line stands for nothing here, so CloseMonth goes under PXB-01 and
    // SaleOrder under PXD-01.
    gone << (module ? QStringLiteral("CloseMonth") : QStringLiteral("SaleOrder"));
    for (const QString &n : kept + gone)
        env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,?,1)"), {n});
    // The same orphan under user 2 must survive, since the purge is limited to the signed-in user.
    env.db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (2,'OldFunc',1)"));
    env.add().PurgeDeskItems();
    kept.sort();
    EXPECT_EQ(DeskNames(env), kept);
    EXPECT_EQ(env.db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FUserID=2")), 1);
}

INSTANTIATE_TEST_SUITE_P(Products, Purge,
                         ::testing::Values(PurgeCase{"ElementSqlServer", "PXD-01", 0},
                                           PurgeCase{"ElementAccess", "PXD-01", 1},
                                           PurgeCase{"ModuleSqlServer", "PXB-01", 0},
                                           PurgeCase{"ModuleAccess", "PXB-01", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Seeded, PurgeKeepsAnAppWithoutCodeNamedByItsId)
{
    // Without a code, the app's id takes the place of the name, so the desk item "1004" still
    // stands for an app. "Gone" matches nothing and shows that the purge did run.
    env->db.exec(QStringLiteral("update t_AP_Application set FName=NULL where FID='1004'"));
    env->db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'1004',1),(1,'Gone',2)"));
    env->add().PurgeDeskItems();
    EXPECT_EQ(DeskNames(*env), QStringList{QStringLiteral("1004")});
}

struct BossCase {
    const char *name;
    const char *product;
    const char *version;
    const char *openParam; // nullptr: null
    bool rewritten;
};

class BossItem : public ::testing::TestWithParam<BossCase> { };

// The item is rewritten when three things meet: the product code is exactly PXD-01, the version is
// at least 12.1 and FOpenParam isn't empty. "boss.exe" under 12.1 is cleared and gets the built-in
// picture; under 12.0 a set parameter is left as it is.
TEST_P(BossItem, AdvancedVariantGetsThePictureBack)
{
    const BossCase &c = GetParam();
    InstallEnv env(0, QString::fromLatin1(c.product), QString::fromLatin1(c.version), true);
    env.db.exec(
        QStringLiteral(
            "insert into t_AP_DeskItem (FUserID,FName,FOpenParam,FImage,FIndex) values (1,'OrbaBOSSRpt',?,?,0)"),
        {c.openParam ? QVariant(QString::fromLatin1(c.openParam)) : QVariant(), QByteArray("old")});
    env.add().PurgeDeskItems();
    // value(0) gives an empty map when the row is missing, so a deleted item fails the checks
    // below and doesn't crash the test.
    const auto row = env.db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='OrbaBOSSRpt'")).value(0);
    if (c.rewritten) {
        EXPECT_EQ(row["FOpenParam"].toString(), QString());
        EXPECT_EQ(row["FImage"].toByteArray(),
                  Resources::Bytes(QStringLiteral("BOSSREPORT"), QStringLiteral("CUSTOM")));
        EXPECT_EQ(env.refreshedPages(), QStringList{QStringLiteral("Desktop")});
    } else {
        EXPECT_EQ(row["FImage"].toByteArray(), QByteArray("old"));
        // The desktop is refreshed by the purge only when it has rewritten something.
        EXPECT_TRUE(env.refreshedPages().isEmpty());
    }
}

// Each case with false breaks one condition: the version in Pxd120, the parameter in the Empty and
// Null cases, the product code in the last two. LowerCase shows that the code is compared with
// regard to case.
INSTANTIATE_TEST_SUITE_P(Versions, BossItem,
                         ::testing::Values(BossCase{"Pxd120", "PXD-01", "12.0", "x", false},
                                           BossCase{"Pxd121Empty", "PXD-01", "12.1", "", false},
                                           BossCase{"Pxd121Null", "PXD-01", "12.1", nullptr, false},
                                           BossCase{"Pxd121Set", "PXD-01", "12.1", "boss.exe", true},
                                           BossCase{"Pxd13Set", "PXD-01", "13", "boss.exe", true},
                                           BossCase{"LowerCase", "pxd-01", "12.1", "boss.exe", false},
                                           BossCase{"OtherProduct", "PXB-01", "12.1", "boss.exe", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- ImportMainFormDeskItems ----------------------------------------------------------------

TEST_F(Seeded, ImportPutsTheBossReportAndTheMainFormFunctionsOnTheDesk)
{
    // Voucher gets an icon of its own and Ledger none, so one import covers both ways to a
    // picture.
    putIcon(QStringLiteral("Voucher.ico"));
    env->add().ImportMainFormDeskItems();
    EXPECT_EQ(DeskNames(*env), (QStringList{"Ledger", "OrbaBOSSRpt", "Voucher"}));
    EXPECT_EQ(LocalPreferences(*env), (QStringList{"Ledger", "OrbaBOSSRpt", "Voucher"}));

    const auto boss = env->db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='OrbaBOSSRpt'")).value(0);
    EXPECT_EQ(boss["FCaption"].toString(), QStringLiteral("老板报表"));
    EXPECT_EQ(boss["FOpenAction"].toInt(), 2);
    EXPECT_EQ(boss["FIndex"].toInt(), 0);
    EXPECT_EQ(boss["FInfo"].toString(), QString());
    EXPECT_EQ(boss["FImage"].toByteArray(), Resources::Bytes(QStringLiteral("BOSSREPORT"), QStringLiteral("CUSTOM")));

    // Of the two elements named "Voucher" only the newer one (13) comes.
    const auto voucher = env->db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='Voucher'")).value(0);
    // FInfo is one string of name=value pairs joined by "|", so the order of the fields counts
    // too. ImagePath comes last and holds the full path of the icon, not its bytes.
    EXPECT_EQ(voucher["FInfo"].toString(),
              QStringLiteral("FID=13|FOrbaIndex=1|FDetailFuncID=203|FSubFuncID=0|FClassName=frmVoucher2|FFuncType=2|"
                             "FClassParam=New|FFuncName=凭证录入|FHelpTitle=凭证|FProjectID=2|FHelpFile=Voucher.chm|"
                             "ImagePath=")
                  + iconFolder() + QStringLiteral("Voucher.ico"));
    EXPECT_EQ(voucher["FImage"].toByteArray(), QByteArray("Voucher.ico"));
    EXPECT_EQ(voucher["FOpenAction"].toInt(), 0);
    EXPECT_TRUE(voucher["FFuncID"].isNull());

    // Ledger has no icon and the fallback icon is missing too: one box, no picture.
    const auto ledger = env->db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='Ledger'")).value(0);
    EXPECT_TRUE(ledger["FImage"].isNull());
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes()[0].text,
              QStringLiteral("没有找到图片：") + iconFolder() + QStringLiteral("BTN_BASE_COMATTR.ico"));
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes()[0].title, QStringLiteral("OrbaDeDizuv"));
    // The boss report has index 0, so Ledger takes 1 and Voucher 2. Their sum 3 stays below 4;
    // numbering that started at 2 would give 5.
    EXPECT_LT(voucher["FIndex"].toInt() + ledger["FIndex"].toInt(), 4); // 1 and 2, in name order
    EXPECT_GT(voucher["FIndex"].toInt(), ledger["FIndex"].toInt());

    // A second import writes nothing new and shows nothing.
    MsgBoxRecorder::Global()->Clear();
    env->add().ImportMainFormDeskItems();
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem")), 3);
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_PreferApp"), QStringLiteral("FUserID=1")), 3);
    // Ledger still has no picture, so the missing box shows that items already on the desk are
    // passed over before their icon is looked for.
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
}

TEST_F(Seeded, ImportWithAFullTemporaryFolderStillPutsTheBossReportOnTheDesk)
{
    // A folder that cannot take a file, for any user: its parent is a file.
    QFile blocker(env->root() + QStringLiteral("/full"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv temp("TEMP", blocker.fileName() + QStringLiteral("/tmp"));
    env->add().ImportMainFormDeskItems();
    EXPECT_EQ(DeskNames(*env), (QStringList{"Ledger", "OrbaBOSSRpt", "Voucher"}));
    const auto boss = env->db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='OrbaBOSSRpt'")).value(0);
    EXPECT_EQ(boss["FImage"].toByteArray(), Resources::Bytes(QStringLiteral("BOSSREPORT"), QStringLiteral("CUSTOM")));
}

TEST_F(Seeded, ImportUsesTheFallbackIconWhenItIsThere)
{
    // The fallback serves Voucher as well, which has no icon of its own here, and so no box
    // appears for either.
    putIcon(QStringLiteral("BTN_BASE_COMATTR.ico"));
    env->add().ImportMainFormDeskItems();
    const auto ledger = env->db.rows(QStringLiteral("select * from t_AP_DeskItem where FName='Ledger'")).value(0);
    EXPECT_EQ(ledger["FImage"].toByteArray(), QByteArray("BTN_BASE_COMATTR.ico"));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
}

TEST_F(Seeded, FunctionAlreadyOnTheDeskIsSkippedWithoutPreference)
{
    env->db.exec(QStringLiteral("insert into t_AP_DeskItem (FUserID,FName,FIndex) values (1,'Ledger',5)"));
    env->add().ImportMainFormDeskItems();
    EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem"), QStringLiteral("FName='Ledger'")), 1);
    // An item that is already there is skipped whole, before the preference is written.
    // Preferences therefore can't be used to tell what is on the desk.
    EXPECT_FALSE(LocalPreferences(*env).contains(QStringLiteral("Ledger")));
    EXPECT_TRUE(LocalPreferences(*env).contains(QStringLiteral("Voucher")));
}

TEST_F(Seeded, ImportForLowerCaseCodeRunsWithoutIconFolder)
{
    // The import accepts the product code in any case, but the icon folder is found for the exact
    // code only. The import goes on without it.
    open(QStringLiteral("pxd-01"));
    env->add().ImportMainFormDeskItems();
    EXPECT_EQ(DeskNames(*env), (QStringList{"Ledger", "OrbaBOSSRpt", "Voucher"}));
    // Voucher and Ledger both fall back and both fail, one box each. The text holds the bare file
    // name because there is no folder to put before it.
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 2);
    EXPECT_EQ(MsgBoxRecorder::Global()->Boxes()[0].text, QStringLiteral("没有找到图片：BTN_BASE_COMATTR.ico"));
}

// The missing-icon box waits for the user; an owner that drops its instance meanwhile ends the import.
TEST_F(Seeded, OwnerMayDropTheInstanceWhileTheMissingIconBoxIsOpen)
{
    auto add = std::make_unique<clsAddApp>();
    add->SetPlatFrame(env->host.frame);
    add->SetPatchDir(env->patchDir());
    int boxes = 0;
    const MsgBox::Handler previous = MsgBox::SetHandler([&](const MsgBox::Request &) {
        ++boxes;
        add.reset();
        return int(MsgBox::OK);
    });
    add->ImportMainFormDeskItems(); // no icons in the icon folder: a box for the first function
    MsgBox::SetHandler(previous);
    EXPECT_EQ(add, nullptr);
    EXPECT_EQ(boxes, 1);
    // The item of the box's function was not written; the boss report before it stays.
    EXPECT_EQ(DeskNames(*env), QStringList{QStringLiteral("OrbaBOSSRpt")});
}

TEST_F(Seeded, ImportDoesNothingForOtherProducts)
{
    for (const char *product : {"PXB-01", "PXC-01", "PXA-02"}) {
        open(QString::fromLatin1(product));
        env->add().ImportMainFormDeskItems();
        // The whole table is counted, so the boss report, which needs no function, is ruled out
        // for these products too.
        EXPECT_EQ(env->db.count(QStringLiteral("t_AP_DeskItem")), 0) << product;
    }
}

} // namespace
