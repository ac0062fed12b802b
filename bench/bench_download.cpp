// Downloads from the local store: the download queue against curl on the same files, in the same run.
// (a) one 256 MB file; (b) eight 32 MB files queued at once (limit five) against curl --parallel.
// The store runs as its own process (orba-store), so CPU figures are the client's alone. Both write
// into a folder in memory (/dev/shm when there is one, or ORBA_BENCH_OUT): on the disk, writeback
// of the previous round's 256 MB made single rounds of either side several times slower.
// "orba_s" runs from StartDownload to the queue's last completion report, "orba_transfer_s" to the
// downloader's last completion; the difference is the reports' 100 ms pacing.
#include "BenchBytes.h"
#include "BenchMain.h"
#include "download/CDLTasks.h"
#include "platform/downloader/Downloader.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

constexpr qint64 MB = 1024 * 1024;

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Random bytes, so nothing on the way can shortcut the transfer; written 4 MB at a time.
bool writeRandomFile(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    quint64 seed = static_cast<quint64>(size);
    for (qint64 left = size; left > 0; left -= 4 * MB) {
        const std::string chunk = RandomBytes(std::min<qint64>(left, 4 * MB), seed++);
        if (f.write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size()))
            return false;
    }
    return true;
}

QString outputRoot()
{
    const QString set = qEnvironmentVariable("ORBA_BENCH_OUT");
    if (!set.isEmpty())
        return set;
    return QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

struct Bench {
    QTemporaryDir packages;
    QTemporaryDir out{outputRoot() + QStringLiteral("/orba-bench-XXXXXX")};
    QProcess store;
    QString base;

    bool Start()
    {
        QString exe = qEnvironmentVariable("ORBA_STORE");
        if (exe.isEmpty())
            exe = QCoreApplication::applicationDirPath() + QStringLiteral("/../apps/store/orba-store");
        store.setProgram(exe);
        store.setArguments({QStringLiteral("--dir"), packages.path(), QStringLiteral("--port"), QStringLiteral("0")});
        store.start();
        if (!store.waitForStarted(5000))
            return false;
        const QString prefix = QStringLiteral("orba-store listening on ");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (store.canReadLine() || store.waitForReadyRead(200)) {
                const QString line = QString::fromUtf8(store.readLine()).trimmed();
                if (line.startsWith(prefix)) {
                    base = line.mid(prefix.size());
                    return true;
                }
            }
        }
        return false;
    }
    ~Bench()
    {
        store.terminate();
        store.waitForFinished(5000);
    }
    QString Url(const QString &name) const { return base + QStringLiteral("/packages/") + name; }
};

Bench *g_bench = nullptr;

struct Run {
    double wall = 0;     // StartDownload to the last completion the queue reports
    double transfer = 0; // StartDownload to the last downloader completion
    double cpu = 0;
    bool ok = true;
};

void clearOutput()
{
    QDir out(g_bench->out.path());
    for (const QString &f : out.entryList(QDir::Files))
        out.remove(f);
}

Run runQueue(const QStringList &names)
{
    clearOutput();
    // Declared before the queue: ending the queue yields, and queued hooks may still run then.
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastTransferNs = 0;
    int completed = 0;
    std::set<Downloader *> hooked;
    CDLTasks q;
    for (const QString &name : names)
        q.Add(QString(), QString(), g_bench->Url(name), g_bench->out.path(), QString());
    auto hookDownloaders = [&] {
        for (const auto &task : q.NewEnum()) {
            auto *d = task->findChild<Downloader *>();
            if (d && hooked.insert(d).second)
                QObject::connect(d, &Downloader::OnDownCompleted, &q, [&] { lastTransferNs = clock.nsecsElapsed(); });
        }
    };
    Run run;
    QObject::connect(&q, &CDLTasks::OnCompleted, &q, [&](CDLTask *t) {
        run.ok = run.ok && t->Status() == CDLTask::Done;
        if (++completed == names.size())
            loop.quit();
        // Waiting tasks start right after this report; hook their downloaders then.
        QTimer::singleShot(0, &q, hookDownloaders);
    });

    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    clock.start();
    q.StartDownload();
    hookDownloaders();
    if (completed < names.size())
        loop.exec();
    run.wall = clock.nsecsElapsed() / 1e9;
    run.transfer = lastTransferNs / 1e9;
    run.cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
    q.Clear();
    return run;
}

Run runCurl(const QStringList &names, bool parallel)
{
    clearOutput();
    QStringList args{QStringLiteral("-s"), QStringLiteral("-f")};
    if (parallel)
        args << QStringLiteral("--parallel") << QStringLiteral("--parallel-max") << QStringLiteral("5");
    for (const QString &name : names)
        args << QStringLiteral("-o") << QDir(g_bench->out.path()).filePath(name) << g_bench->Url(name);
    QProcess curl;
    const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(-1);
    Run run;
    run.wall = clock.nsecsElapsed() / 1e9;
    run.transfer = run.wall;
    run.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
    run.ok = curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    return run;
}

void compare(benchmark::State &state, const QStringList &names, qint64 totalBytes, bool parallel)
{
    // One unmeasured round of each, so both read the packages from a warm cache.
    runQueue(names);
    runCurl(names, parallel);
    double orba = 0, transfer = 0, curl = 0, orbaCpu = 0, curlCpu = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Alternate which one goes first, so neither always meets the other's leftovers.
        Run a, b;
        if (rounds % 2 == 0) {
            a = runQueue(names);
            b = runCurl(names, parallel);
        } else {
            b = runCurl(names, parallel);
            a = runQueue(names);
        }
        if (!a.ok || !b.ok) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(a.wall);
        if (qEnvironmentVariableIsSet("ORBA_BENCH_ROUNDS"))
            std::fprintf(stderr, "round %d: queue %.3f s (transfer %.3f s), curl %.3f s\n", rounds, a.wall,
                         a.transfer, b.wall);
        orba += a.wall;
        transfer += a.transfer;
        curl += b.wall;
        orbaCpu += a.cpu;
        curlCpu += b.cpu;
        ++rounds;
    }
    const double mb = static_cast<double>(totalBytes) / MB;
    state.counters["orba_s"] = orba / rounds;
    state.counters["orba_transfer_s"] = transfer / rounds;
    state.counters["curl_s"] = curl / rounds;
    state.counters["ratio"] = orba / curl;
    state.counters["transfer_ratio"] = transfer / curl;
    // The queue reports on its 100 ms ticks, one report a tick: what that adds after the transfer.
    state.counters["report_latency_s"] = (orba - transfer) / rounds;
    state.counters["orba_cpu_ms_per_MB"] = orbaCpu / rounds / mb * 1000;
    state.counters["curl_cpu_ms_per_MB"] = curlCpu / rounds / mb * 1000;
    state.SetBytesProcessed(static_cast<int64_t>(totalBytes) * rounds);
}

void BM_OneFile256MB(benchmark::State &state)
{
    compare(state, {QStringLiteral("big.rar")}, 256 * MB, false);
}

void BM_EightFiles32MB(benchmark::State &state)
{
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("part%1.rar").arg(i);
    compare(state, names, 8 * 32 * MB, true);
}

BENCHMARK(BM_OneFile256MB)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightFiles32MB)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchMain<QCoreApplication> app(argc, argv);
    Bench bench;
    bool made = writeRandomFile(QDir(bench.packages.path()).filePath(QStringLiteral("big.rar")), 256 * MB);
    for (int i = 1; i <= 8; ++i)
        made = made && writeRandomFile(QDir(bench.packages.path()).filePath(QStringLiteral("part%1.rar").arg(i)), 32 * MB);
    if (!made || !bench.Start()) {
        std::fprintf(stderr, "bench_download: cannot make the packages or start orba-store\n");
        return 1;
    }
    g_bench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    g_bench = nullptr;
    return 0;
}
