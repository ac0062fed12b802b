// CDB.QueryForRead of a 10,000-app catalogue with 16 KB pictures, against the same statement read
// through the SQLite C API, in one run; prints both times and their ratio.
#include "BenchCatalogue.h"
#include "BenchMain.h"
#include "shared/CDB.h"
#include "support/TempCompanyDb.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kApps = 10000;
constexpr int kPictureBytes = 16 * 1024;
// The catalogue as the SQL Server dialect reads it (ordered) and as the Access dialect does (database order).
const char *const kStatements[] = {"select * from t_ap_application Where 1=1  order by FOrderIndex ",
                                   "select * from t_ap_application Where 1=1 "};

// Benchmark functions receive only their State, so main() passes the database through this
// pointer. It does not own the object.
TempCompanyDb *g_db = nullptr;

// The connection is opened outside the timed loop. Each pass runs the query into a new recordset
// and also releases it, so both are part of the measured time.
void BM_CdbQueryForRead(benchmark::State &state)
{
    CDB db;
    if (!db.OpenConn(g_db->connectString())) {
        state.SkipWithError(db.LastErrMsg().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        RecordsetPtr rs;
        // The benchmark's argument, 0 or 1, picks the statement. Checking the count keeps an
        // incomplete result from passing as a fast one.
        if (!db.QueryForRead(QString::fromLatin1(kStatements[state.range(0)]), rs) || rs->RecordCount() != kApps) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(rs.get());
    }
}

// Every column of every row, read once through the C API.
void BM_SqliteDirect(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(g_db->path().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        if (ReadRowsDirect(h, kStatements[state.range(0)]) != kApps) {
            state.SkipWithError("direct read failed");
            break;
        }
    }
    sqlite3_close(h);
}

// Medians of several runs: the machine's page-fault cost varies from run to run.
BENCHMARK(BM_SqliteDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CdbQueryForRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time of each benchmark for the ratio.
} // namespace

int main(int argc, char **argv)
{
    BenchMain<QCoreApplication> app(argc, argv);
    TempCompanyDb db(0, false);
    if (!db.isValid())
        return 1;
    FillBenchCatalogue(db.path(), kApps, kPictureBytes, [](int i) { return 1 + i % 3; });
    g_db = &db;

    TimesReporter reporter(BenchTimes::Medians,
                           [](const auto &r) { return r.run_name.function_name + "/" + r.run_name.args; });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *arg : {"0", "1"}) {
        const double direct = reporter.times[std::string("BM_SqliteDirect/") + arg];
        const double cdb = reporter.times[std::string("BM_CdbQueryForRead/") + arg];
        if (direct > 0 && cdb > 0)
            std::printf("%s: CDB.QueryForRead %.2f ms, sqlite3 direct %.2f ms, ratio %.2f (goal <= 1.5)\n",
                        *arg == '0' ? "ordered by FOrderIndex" : "database order", cdb, direct, cdb / direct);
    }
    g_db = nullptr;
    return 0;
}
