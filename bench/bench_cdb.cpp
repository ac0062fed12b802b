// CDB.QueryForRead of a 10,000-app catalogue with 16 KB pictures, against the same statement read
// through the SQLite C API, in one run; prints both times and their ratio.
#include "shared/CDB.h"
#include "support/TempCompanyDb.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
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

// Inserts kApps rows through a connection of its own and closes it before any benchmark opens the
// file.
void fillCatalogue(const QString &path)
{
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    // One transaction for all rows; otherwise each insert would commit, and wait for the disk, by
    // itself.
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into t_AP_Application (FID, FName, FCaption, FDescription, FDownloadURL, FDetailURL, "
                       "FOrderURL, FPrice, FIsFree, FRating, FPopularity, FUpdateDate, FCurrentDate, FGroupID, FImage, "
                       "FIsTest, FOrderIndex, FOpenAction, FOpenParam) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    std::string picture(kPictureBytes, '\0');
    for (int i = 0; i < kApps; ++i) {
        // Makes neighbouring rows' pictures differ: byte 2 of app 5 is 2 * 31 + 5 = 67. The
        // pattern repeats every 256 apps.
        for (int b = 0; b < kPictureBytes; ++b)
            picture[size_t(b)] = char((b * 31 + i) & 0xff);
        const std::string id = std::to_string(100000 + i);
        const std::string caption = "应用 " + id;
        const std::string url = "http://127.0.0.1:8080/apps/" + id + ".rar";
        // SQLite numbers parameters from 1. Each bind below advances c, so the calls must keep the
        // order of the column list.
        int c = 1;
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because arguments such as
        // url + "?detail" are gone before the step.
        auto text = [&](const std::string &s) { sqlite3_bind_text(st, c++, s.c_str(), int(s.size()), SQLITE_TRANSIENT); };
        text(id);
        text("HX_" + id);
        text(caption);
        text("一个用于基准测试的应用，描述文字略长一些以接近真实目录。");
        text(url);
        text(url + "?detail");
        text(url + "?order");
        // Apps 0, 3, 6 and so on cost 98.00; the rest are free, and the FIsFree value bound next
        // agrees with that.
        text(i % 3 ? "0" : "98.00");
        sqlite3_bind_int(st, c++, i % 3 ? 1 : 0);
        sqlite3_bind_int(st, c++, 30 + i % 20);
        sqlite3_bind_int(st, c++, i * 7);
        text("2024-05-12 09:30:00");
        sqlite3_bind_null(st, c++);
        sqlite3_bind_int(st, c++, 1 + i % 3);
        sqlite3_bind_blob(st, c++, picture.data(), kPictureBytes, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, c++, 0);
        // Counts down from 10000 to 1, so ordering by FOrderIndex reverses the insertion order and
        // the first statement has real sorting to do.
        sqlite3_bind_int(st, c++, kApps - i);
        sqlite3_bind_int(st, c++, 1);
        text("app.exe");
        sqlite3_step(st);
        // Makes the statement ready for the next row without parsing it again; the old bindings
        // stay until they are overwritten.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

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
        sqlite3_stmt *st = nullptr;
        // Preparing and finalizing happen in every pass, so they are timed along with the reading.
        sqlite3_prepare_v2(h, kStatements[state.range(0)], -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        size_t bytes = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                // Reads each value in its stored type, so SQLite converts nothing. NULLs, such as
                // FCurrentDate, add nothing; the sum gives the reads a visible use.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: bytes += size_t(sqlite3_column_int64(st, c) & 1); break;
                case SQLITE_FLOAT: bytes += size_t(sqlite3_column_double(st, c) > 0); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(st, c)); bytes += size_t(sqlite3_column_bytes(st, c)); break;
                case SQLITE_BLOB: benchmark::DoNotOptimize(sqlite3_column_blob(st, c)); bytes += size_t(sqlite3_column_bytes(st, c)); break;
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != kApps) {
            state.SkipWithError("direct read failed");
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(h);
}

// Medians of several runs: the machine's page-fault cost varies from run to run.
BENCHMARK(BM_SqliteDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CdbQueryForRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Keys look like "BM_SqliteDirect/0". They are built from the function name and argument
        // because the full run name also carries the time and repetition settings.
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
        // Still prints the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempCompanyDb db(0, false);
    if (!db.isValid())
        return 1;
    // The rows must be in place before the benchmarks run, since both check for exactly kApps of
    // them.
    fillCatalogue(db.path());
    g_db = &db;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *arg : {"0", "1"}) {
        // A benchmark left out by a command-line filter has no entry; operator[] then gives 0 and
        // the check below skips the ratio, avoiding a division by zero.
        const double direct = reporter.times[std::string("BM_SqliteDirect/") + arg];
        const double cdb = reporter.times[std::string("BM_CdbQueryForRead/") + arg];
        if (direct > 0 && cdb > 0)
            std::printf("%s: CDB.QueryForRead %.2f ms, sqlite3 direct %.2f ms, ratio %.2f (goal <= 1.5)\n",
                        *arg == '0' ? "ordered by FOrderIndex" : "database order", cdb, direct, cdb / direct);
    }
    g_db = nullptr;
    return 0;
}
