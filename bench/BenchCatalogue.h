#pragma once
// The benchmarks' catalogue: many apps with pictures of a fixed size, written through the SQLite C
// API, and the plain C API read that the library's reads are measured against.
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>
#include <string>

// Adds apps rows to the catalogue of the database file at path; groupOf(i) is the group of app i.
inline void FillBenchCatalogue(const QString &path, int apps, int pictureBytes, const std::function<int(int)> &groupOf)
{
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into t_AP_Application (FID, FName, FCaption, FDescription, FDownloadURL, FDetailURL, "
                       "FOrderURL, FPrice, FIsFree, FRating, FPopularity, FUpdateDate, FCurrentDate, FGroupID, FImage, "
                       "FIsTest, FOrderIndex, FOpenAction, FOpenParam) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    std::string picture(size_t(pictureBytes), '\0');
    for (int i = 0; i < apps; ++i) {
        for (int b = 0; b < pictureBytes; ++b)
            picture[size_t(b)] = char((b * 31 + i) & 0xff);
        const std::string id = std::to_string(100000 + i);
        const std::string caption = "应用 " + id;
        const std::string url = "http://127.0.0.1:8080/apps/" + id + ".rar";
        int c = 1;
        auto text = [&](const std::string &s) { sqlite3_bind_text(st, c++, s.c_str(), int(s.size()), SQLITE_TRANSIENT); };
        text(id);
        text("HX_" + id);
        text(caption);
        text("一个用于基准测试的应用，描述文字略长一些以接近真实目录。");
        text(url);
        text(url + "?detail");
        text(url + "?order");
        text(i % 3 ? "0" : "98.00");
        sqlite3_bind_int(st, c++, i % 3 ? 1 : 0);
        sqlite3_bind_int(st, c++, 30 + i % 20);
        sqlite3_bind_int(st, c++, i * 7);
        text("2024-05-12 09:30:00");
        sqlite3_bind_null(st, c++);
        sqlite3_bind_int(st, c++, groupOf(i));
        sqlite3_bind_blob(st, c++, picture.data(), pictureBytes, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, c++, 0);
        sqlite3_bind_int(st, c++, apps - i);
        sqlite3_bind_int(st, c++, 1);
        text("app.exe");
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// Every column of every row of statement read once through the C API, the integer values bound to
// its placeholders in order; the number of rows.
inline int ReadRowsDirect(sqlite3 *h, const char *statement, std::initializer_list<int> values = {})
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, statement, -1, &st, nullptr);
    int p = 1;
    for (int v : values)
        sqlite3_bind_int(st, p++, v);
    const int cols = sqlite3_column_count(st);
    size_t bytes = 0;
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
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
    benchmark::DoNotOptimize(bytes);
    return rows;
}
