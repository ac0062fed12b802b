// The user-interface thread's responsiveness while five installs (as five tiles start them) download
// 16 MB packages each from the local store at full loopback speed and then unpack: the lateness of a
// 1 ms timer on that thread, worst and 99th percentile, against the same timer with nothing going on,
// in one run. Goals: worst under one frame (16 ms), 99th percentile within 2 ms of idle.
#include "BenchBytes.h"
#include "BenchMain.h"
#include "BenchRoad.h"
#include "LatencyProbe.h"
#include "download/CDLTasks.h"
#include "install/clsAddApp.h"
#include "rarpack/RarWriter.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "support/StoreFixture.h"
#include "support/TempCompanyDb.h"
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MB = 1024 * 1024;
constexpr int kApps = 5;

QString AppIdOf(int i) { return QStringLiteral("L%1").arg(i); }

// A 16 MB package: config.xml and four 4 MB files.
bool WritePackage(const QString &path, const QString &id, int seed)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    rarpack::Writer w(out);
    w.AddFile("config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><app id=\"" + id.toStdString()
                                + "\" caption=\"Lat\" version=\"1.0\"><entry>bin/part0.bin</entry></app>");
    w.AddFolder("bin");
    for (int i = 0; i < 4; ++i)
        w.AddFile("bin/part" + std::to_string(i) + ".bin", RandomBytes(4 * MB, seed * 10 + i));
    w.Finish();
    return static_cast<bool>(out);
}

struct World {
    QTemporaryDir dir;
    StoreFixture store;
    std::unique_ptr<TempCompanyDb> db;
    FakeHost host;

    QString plat() const { return dir.path() + QStringLiteral("/plat"); }

    bool Make()
    {
        QDir().mkpath(store.Dir());
        QDir().mkpath(plat());
        QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
        qputenv("TEMP", (dir.path() + QStringLiteral("/tmp")).toLocal8Bit());
        db = std::make_unique<TempCompanyDb>(0, false);
        db->exec(QStringLiteral("insert into t_AP_UserAppGroup values (0,1,1)"));
        for (int i = 0; i < kApps; ++i) {
            const QString id = AppIdOf(i);
            if (!WritePackage(store.Dir() + QLatin1Char('/') + id + QStringLiteral(".rar"), id, i))
                return false;
            db->exec(QStringLiteral("insert into t_AP_Application (FID,FName,FCaption,FDownloadURL,FGroupID,"
                                    "FOpenAction,FOpenParam,FUpdateDate) values (?,?,'延迟',?,1,1,'lat.exe',"
                                    "'2024-05-01 10:00:00')"),
                     {id, QStringLiteral("HX_") + id, store.Url(id + QStringLiteral(".rar"))});
        }
        SignInBenchUser(host, *db, plat());
        return true;
    }
};

World *g_world = nullptr;

struct Lateness {
    double worst = 0, p99 = 0;
    size_t samples = 0;
};

// The lateness of each tick of a 1 ms precise timer.
struct TickLog {
    std::vector<double> late;
    QElapsedTimer clock;
    qint64 last = 0;

    void Begin()
    {
        late.clear();
        late.reserve(100000);
        clock.start();
        last = 0;
    }
    void Tick()
    {
        const qint64 now = clock.nsecsElapsed();
        late.push_back(std::max(0.0, (now - last) / 1e6 - 1.0));
        last = now;
    }
    Lateness Result()
    {
        Lateness r;
        r.samples = late.size();
        if (late.empty())
            return r;
        std::sort(late.begin(), late.end());
        r.worst = late.back();
        r.p99 = late[std::min(late.size() - 1, static_cast<size_t>(late.size() * 0.99))];
        return r;
    }
};

// The same timer on a thread of its own that does nothing else: how late the machine alone makes it.
class ControlTimer {
public:
    ControlTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        m_timer.moveToThread(&m_thread);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_log.Tick(); }, Qt::DirectConnection);
        m_thread.start();
    }
    ~ControlTimer() { m_thread.quit(), m_thread.wait(); }
    void Start()
    {
        QMetaObject::invokeMethod(&m_timer, [this] { m_log.Begin(), m_timer.start(); }, Qt::BlockingQueuedConnection);
    }
    Lateness Stop()
    {
        QMetaObject::invokeMethod(&m_timer, [this] { m_timer.stop(); }, Qt::BlockingQueuedConnection);
        return m_log.Result();
    }

private:
    QThread m_thread;
    QTimer m_timer;
    TickLog m_log;
};

// Runs a 1 ms precise timer on this thread, in an event loop that sleeps between events as the
// application's own does, until done() and returns how late its ticks came.
Lateness Measure(const std::function<bool()> &done, qint64 maxMs)
{
    TickLog log;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        log.Tick();
        LatencyProbe::Tick();
        if (done() || log.clock.elapsed() >= maxMs)
            loop.quit();
    });
    log.Begin();
    LatencyProbe::Start();
    timer.start();
    loop.exec();
    timer.stop();
    LatencyProbe::Stop();
    return log.Result();
}

Lateness g_idle, g_busy, g_control;

void BM_UiLateness(benchmark::State &state)
{
    for (auto _ : state) {
        QDir(g_world->plat() + QStringLiteral("/AppService")).removeRecursively();
        std::vector<std::unique_ptr<clsAddApp>> adds;
        int completed = 0, failed = 0;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kApps; ++i) {
            auto add = std::make_unique<clsAddApp>();
            add->SetPlatFrame(g_world->host.frame);
            add->SetPatchDir(g_world->plat());
            QObject::connect(
                add.get(), &clsAddApp::Completed, add.get(),
                [&](bool &ok, QString &, QString &, bool &) {
                    ++completed;
                    failed += ok ? 0 : 1;
                },
                Qt::DirectConnection);
            QString id = AppIdOf(i);
            add->AddHXApp(id);
            adds.push_back(std::move(add));
        }
        ControlTimer control;
        control.Start();
        g_busy = Measure([&] { return completed >= kApps; }, 300000);
        g_control = control.Stop();
        const qint64 busyMs = clock.elapsed();
        state.SetIterationTime(busyMs / 1e3);
        for (auto &add : adds)
            add->ReleaseAddApp();
        if (failed > 0 || completed < kApps) {
            state.SkipWithError("an install failed or did not end");
            break;
        }
        // The same timer as long again with nothing going on.
        QElapsedTimer idleClock;
        idleClock.start();
        g_idle = Measure([&] { return idleClock.elapsed() >= busyMs; }, busyMs + 1000);
    }
    state.counters["idle_worst_ms"] = g_idle.worst;
    state.counters["idle_p99_ms"] = g_idle.p99;
    state.counters["busy_worst_ms"] = g_busy.worst;
    state.counters["busy_p99_ms"] = g_busy.p99;
    state.counters["control_worst_ms"] = g_control.worst;
    state.counters["control_p99_ms"] = g_control.p99;
    state.counters["busy_ticks"] = static_cast<double>(g_busy.samples);
}

BENCHMARK(BM_UiLateness)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchMain<> app(argc, argv);
    World world;
    if (!world.Make()) {
        std::fprintf(stderr, "bench_ui_latency: cannot make the packages\n");
        return 1;
    }
    g_world = &world;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n1 ms timer lateness: idle worst %.2f ms p99 %.2f ms; five installs worst %.2f ms (goal < 16) "
                "p99 %.2f ms (goal <= idle + 2 = %.2f)\n",
                g_idle.worst, g_idle.p99, g_busy.worst, g_busy.p99, g_idle.p99 + 2.0);
    std::printf("the same timer on a thread of its own meanwhile (the machine alone): worst %.2f ms p99 %.2f ms\n",
                g_control.worst, g_control.p99);
    g_world = nullptr;
    ResetAppState();
    return 0;
}
