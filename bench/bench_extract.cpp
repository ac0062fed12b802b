// The unpack of a 256 MB stored package in memory-backed folders (/dev/shm): the road's
// ExtractPackage (the extractor with every CRC checked, awaited with event processing) and the
// extractor program alone, against "bsdtar -xf" of the same archive, in the same run. One unpack
// per repetition, the three ways shuffled among each other so that a busy spell of the machine
// falls on all of them alike; the figures are the medians.
#include "BenchBytes.h"
#include "BenchMain.h"
#include "BenchRoad.h"
#include "install/clsAddApp.h"
#include "rarpack/RarWriter.h"
#include "shared/modGlobal.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr qint64 MB = 1024 * 1024;
constexpr qint64 PackageSize = 256 * MB;
constexpr int Files = 8;

bool WritePackage(const QString &path)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    rarpack::Writer w(out);
    w.AddFile("config.xml", "<?xml version=\"1.0\"?><app id=\"B256\" caption=\"Big\"/>");
    w.AddFolder("bin");
    for (int i = 0; i < Files; ++i)
        w.AddFile("bin/part" + std::to_string(i) + ".bin", RandomBytes(PackageSize / Files, i));
    w.Finish();
    return static_cast<bool>(out);
}

struct World {
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_extract-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/bench_extract-XXXXXX")};
    QString archive() const { return dir.path() + QStringLiteral("/B256.rar"); }
    QString target() const { return dir.path() + QStringLiteral("/AppService/B256"); }
};

World *g_world = nullptr;

// 0: bsdtar -xf; 1: ExtractPackage; 2: the extractor program, started and awaited directly.
void BM_Unpack(benchmark::State &state)
{
    clsAddApp add;
    const int way = int(state.range(0));
    for (auto _ : state) {
        QDir(g_world->dir.path() + QStringLiteral("/AppService")).removeRecursively();
        QDir().mkpath(g_world->target());
        QElapsedTimer clock;
        clock.start();
        bool ok = false;
        if (way == 0)
            ok = RunQuiet(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), g_world->archive(), QStringLiteral("-C"),
                                                     g_world->target()});
        else if (way == 1)
            ok = add.ExtractPackage(g_world->archive(), g_world->target(), false, false);
        else
            ok = RunQuiet(QStringLiteral(ORBA_EXTRACTOR_PATH), {QStringLiteral("x"), QStringLiteral("-o+"),
                                                                QStringLiteral("-inul"), g_world->archive(),
                                                                g_world->target()});
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok || !QFile::exists(g_world->target() + QStringLiteral("/bin/part7.bin"))) {
            state.SkipWithError("unpack failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * PackageSize);
}

BENCHMARK(BM_Unpack)
    ->ArgName("way")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

double loadAverage()
{
    double load = -1;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

} // namespace

int main(int argc, char **argv)
{
    // Shuffled repetitions unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    int count = argc + 1;
    BenchMain<> app(count, args.data());
    World world;
    if (!world.dir.isValid() || !WritePackage(world.archive())) {
        std::fprintf(stderr, "bench_extract: cannot make the package\n");
        return 1;
    }
    g_world = &world;
    TimesReporter reporter(BenchTimes::Medians, [](const benchmark::BenchmarkReporter::Run &r) { return r.run_name.args; });
    const double loadBefore = loadAverage();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bsdtar = reporter.times["way:0"];
    const double road = reporter.times["way:1"];
    const double program = reporter.times["way:2"];
    if (bsdtar > 0 && road > 0)
        std::printf("\nin %s, medians: ExtractPackage %.1f ms, extractor alone %.1f ms, bsdtar -xf %.1f ms, "
                    "ratio %.2f (goal <= 1.1); load average %.1f before, %.1f after\n",
                    qPrintable(world.dir.path()), road, program, bsdtar, road / bsdtar, loadBefore, loadAverage());
    g_world = nullptr;
    ResetAppState();
    return 0;
}
