// The catalogue control on 10,000 apps of one group with 16 KB pictures: a tab click (the list read
// and its first page shown) against the same rows read through the SQLite C API, and a page change
// on the read list, in one run; prints the times and both ratios.
#include "BenchCatalogue.h"
#include "BenchMain.h"
#include "catalogue/AppList.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "support/FakeHost.h"
#include "support/TempCompanyDb.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kApps = 10000;
constexpr int kPictureBytes = 16 * 1024;
constexpr int kGroup = 1;
// What the tab's load reads, in SQLite's words.
const char *const kTabStatement = "select * from t_ap_application Where 1=1  and FGroupID = ? "
                                  "And coalesce(FIsTest,0) = 0   order by FOrderIndex ";

TempCompanyDb *g_db = nullptr;
AppList *g_list = nullptr;

void BM_SqliteDirect(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(g_db->path().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        if (ReadRowsDirect(h, kTabStatement, {kGroup}) != kApps) {
            state.SkipWithError("direct read failed");
            break;
        }
    }
    sqlite3_close(h);
}

// The load a click on the group's tab runs: the list read and page 1 filled.
void BM_TabClick(benchmark::State &state)
{
    for (auto _ : state) {
        g_list->LoadAppList(1);
        if (!g_list->rsApp() || g_list->rsApp()->RecordCount() != kApps) {
            state.SkipWithError("tab load failed");
            break;
        }
    }
}

// A page change within the read list.
void BM_PageChange(benchmark::State &state)
{
    g_list->LoadAppList(1);
    qint16 page = 2;
    for (auto _ : state) {
        g_list->ReloadOnePageData(page);
        page = qint16(page % 1999 + 2);
    }
}

BENCHMARK(BM_SqliteDirect)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TabClick)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // No machine settings: the debug switch stays off.
    QTemporaryDir settings;
    qputenv("ORBA_REGISTRY", settings.filePath(QStringLiteral("registry.ini")).toUtf8());
    BenchMain<> app(argc, argv);
    TempCompanyDb db(0, false);
    if (!db.isValid())
        return 1;
    db.exec(QStringLiteral("insert into t_AP_AppGroup (FGroupID, FGroupName) values (1, '公共应用')"));
    FillBenchCatalogue(db.path(), kApps, kPictureBytes, [](int) { return kGroup; });
    g_db = &db;

    FakeHost host;
    host.login->values[QStringLiteral("ConnectString")] = db.connectString();
    App().objTab = host.tab;
    App().oDB = std::make_shared<CDB>();
    App().oDB->SetTabInfo(host.tab);
    if (!App().oDB->OpenConn(db.connectString()))
        return 1;
    AppList list;
    list.Initialize();
    list.Refresh(); // the group's tab selected
    g_list = &list;

    TimesReporter reporter(BenchTimes::Medians);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.times["BM_SqliteDirect"];
    const double click = reporter.times["BM_TabClick"];
    const double page = reporter.times["BM_PageChange"];
    std::printf("\n");
    if (direct > 0 && click > 0)
        std::printf("tab click %.2f ms, sqlite3 direct %.2f ms, ratio %.2f (goal <= 1.5)\n", click, direct, click / direct);
    if (click > 0 && page > 0)
        std::printf("page change %.3f ms, tab click %.2f ms, ratio 1/%.0f (goal <= 1/20)\n", page, click, click / page);
    g_list = nullptr;
    list.Terminate();
    ResetAppState();
    return 0;
}
