// The install road end to end for a 64 MB package (download from the local store, unpack with the
// extractor, the rows) against "curl -o" followed by "bsdtar -xf" of the same archive, in the same run.
// The store runs in-process on loopback; the host is the recording fake.
#include "BenchBytes.h"
#include "BenchMain.h"
#include "BenchRoad.h"
#include "demohost/demo/AppConfig.h"
#include "download/CDLTasks.h"
#include "install/clsAddApp.h"
#include "platform/downloader/Downloader.h"
#include "rarpack/RarWriter.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "support/StoreFixture.h"
#include "support/TempCompanyDb.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr qint64 MB = 1024 * 1024;
// One id ties the parts together: it names the archive B64.rar, and it must match the id in
// config.xml and the FID of the t_AP_Application row.
const QString AppId = QStringLiteral("B64");

// A 64 MB package: config.xml and eight 8 MB files in two folders.
bool WritePackage(const QString &path)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    rarpack::Writer w(out);
    w.AddFile("config.xml",
              AppConfig{QStringLiteral("B64"), QStringLiteral("Big"), QStringLiteral("1.0"), QStringLiteral("bin/part0.bin")}
                  .ToXml()
                  .toStdString());
    w.AddFolder("bin");
    w.AddFolder("data");
    for (int i = 0; i < 8; ++i)
        w.AddFile((i < 4 ? "bin/part" : "data/part") + std::to_string(i) + ".bin", RandomBytes(8 * MB, i));
    w.Finish();
    return static_cast<bool>(out);
}

struct World {
    QTemporaryDir dir;
    StoreFixture store;
    std::unique_ptr<TempCompanyDb> db;
    FakeHost host;

    QString packages() const { return store.Dir(); }
    QString plat() const { return dir.path() + QStringLiteral("/plat"); }
    QString curlOut() const { return dir.path() + QStringLiteral("/curl"); }
    QString url() const { return store.Url(AppId + QStringLiteral(".rar")); }

    bool Make()
    {
        QDir().mkpath(packages());
        QDir().mkpath(plat());
        QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
        qputenv("TEMP", (dir.path() + QStringLiteral("/tmp")).toLocal8Bit());
        if (!WritePackage(packages() + QLatin1Char('/') + AppId + QStringLiteral(".rar")))
            return false;
        db = std::make_unique<TempCompanyDb>(0, false);
        db->exec(QStringLiteral("insert into t_AP_UserAppGroup values (0,1,1)"));
        db->exec(
            QStringLiteral("insert into t_AP_Application (FID,FName,FCaption,FDownloadURL,FGroupID,FOpenAction,"
                           "FOpenParam,FUpdateDate) values (?,'HX_Big','大包',?,1,1,'big.exe','2024-05-01 10:00:00')"),
            {AppId, url()});
        SignInBenchUser(host, *db, plat());
        return true;
    }

};

// Benchmark functions receive only their State, so the fixture reaches them through this pointer.
// It is set once Make has succeeded.
World *g_world = nullptr;

void BM_InstallRoad(benchmark::State &state)
{
    double transferTotal = 0;
    double unpackedTotal = 0;
    for (auto _ : state) {
        // Each iteration starts without the AppService folder of the previous one. This happens
        // before the clock starts and is not measured.
        QDir(g_world->plat() + QStringLiteral("/AppService")).removeRecursively();
        clsAddApp add;
        add.SetPlatFrame(g_world->host.frame);
        add.SetPatchDir(g_world->plat());
        bool done = false;
        bool ok = false;
        // Connected before AddHXApp, so a completion raised inside that call is seen as well. The
        // signal passes references, which a queued connection could not carry, hence the direct
        // one.
        QObject::connect(
            &add, &clsAddApp::Completed, &add,
            [&](bool &success, QString &, QString &, bool &) {
                done = true;
                ok = success;
            },
            Qt::DirectConnection);
        QElapsedTimer clock;
        clock.start();
        // The host is asked to register right after the unpack.
        qint64 unpackedNs = 0;
        // Set again in each iteration because it refers to this iteration's clock and unpackedNs.
        g_world->host.data->setupAppInfo = [&](const QString &path) {
            unpackedNs = clock.nsecsElapsed();
            return QVariant(QFile::exists(path));
        };
        QString id = AppId;
        add.AddHXApp(id);
        // Stays 0 when there is no task or downloader to connect to, or when the transfer ended
        // before the connection below was made.
        qint64 transferNs = 0;
        // The Downloader is created inside CDLTask::Download as a child of the task, so it can be
        // looked up only after AddHXApp has started the queue. Item counts from 1.
        if (const auto task = add.DLs()->Item(1))
            if (auto *d = task->findChild<Downloader *>())
                QObject::connect(d, &Downloader::OnDownCompleted, &add, [&] { transferNs = clock.nsecsElapsed(); });
        // The transfer signals and the task's report timer need this thread's event loop, so the
        // wait has to pump events. After two minutes the loop gives up with ok still false, and
        // the run ends as an error.
        while (!done && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        transferTotal += transferNs / 1e6;
        unpackedTotal += unpackedNs / 1e6;
        if (!ok) {
            state.SkipWithError("the install failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * 64 * MB);
    // From AddHXApp to the downloader's own completion, before the queue's paced report.
    const double n = std::max<double>(static_cast<double>(state.iterations()), 1.0);
    // These are plain counters that the library does not average, so the division happens here:
    // totals of 3200 ms over 10 iterations show as 320.
    state.counters["transfer_ms"] = transferTotal / n;
    // ... to the end of the unpack (the host's registration call); the difference less the unpack
    // alone is the queue's paced completion report.
    state.counters["unpacked_ms"] = unpackedTotal / n;
}

void BM_CurlThenBsdtar(benchmark::State &state)
{
    const QString archive = g_world->curlOut() + QStringLiteral("/") + AppId + QStringLiteral(".rar");
    const QString target = g_world->curlOut() + QStringLiteral("/app");
    for (auto _ : state) {
        // The target lies inside this folder, so one removal clears the archive and the unpacked
        // files, and one mkpath creates both folders again.
        QDir(g_world->curlOut()).removeRecursively();
        QDir().mkpath(target);
        QElapsedTimer clock;
        clock.start();
        // With -f curl returns an error code for an HTTP error instead of saving the error page as
        // the archive; bsdtar is then not started. The time includes starting both processes.
        const bool ok
            = RunQuiet(QStringLiteral("curl"),
                       {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), archive, g_world->url()})
            && RunQuiet(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), archive, QStringLiteral("-C"), target});
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("curl or bsdtar failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * 64 * MB);
}

// The unpack step alone: the road's ExtractPackage (the extractor process, awaited with event
// processing) against bsdtar on the same archive.
void BM_ExtractPackage(benchmark::State &state)
{
    const QString archive = g_world->packages() + QLatin1Char('/') + AppId + QStringLiteral(".rar");
    const QString target = g_world->dir.path() + QStringLiteral("/unpack");
    clsAddApp add;
    // Argument 1 measures ExtractPackage and argument 0 measures bsdtar. Both read the archive
    // straight from the store's folder, so no transfer is included.
    const bool useRoad = state.range(0) == 1;
    for (auto _ : state) {
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QElapsedTimer clock;
        clock.start();
        const bool ok = useRoad
            ? add.ExtractPackage(archive, target, false, false)
            : RunQuiet(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), archive, QStringLiteral("-C"), target});
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("unpack failed");
            break;
        }
    }
}

// The rows after the unpack: the user-app row and the desk item.
void BM_Rows(benchmark::State &state)
{
    clsAddApp add;
    add.SetPlatFrame(g_world->host.frame);
    add.SetPatchDir(g_world->plat());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Nothing is reset between iterations, so later ones run on the database as the earlier
        // ones left it. The desk item is tried only when the user-app row succeeded.
        const bool ok = add.AddUserApp(AppId) && add.AddHXToDesk(AppId);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("rows failed");
            break;
        }
    }
}

// With manual time only the values given to SetIterationTime count, which leaves the clean-up out.
// By default the benchmarks run in the order of these registrations.
BENCHMARK(BM_Rows)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractPackage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlThenBsdtar)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallRoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Keeps the mean time of each benchmark for the ratio.
} // namespace

int main(int argc, char **argv)
{
    BenchMain<> app(argc, argv);
    World world;
    if (!world.Make()) {
        std::fprintf(stderr, "bench_install: cannot make the package\n");
        return 1;
    }
    g_world = &world;
    TimesReporter reporter(BenchTimes::Iterations);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double road = reporter.times["BM_InstallRoad"];
    const double tools = reporter.times["BM_CurlThenBsdtar"];
    if (road > 0 && tools > 0)
        std::printf("\ninstall road %.1f ms, curl -o + bsdtar -xf %.1f ms, ratio %.2f (goal <= 1.15)\n", road, tools,
                    road / tools);
    g_world = nullptr;
    ResetAppState();
    return 0;
}
