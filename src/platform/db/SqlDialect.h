#pragma once
#include <QString>

struct sqlite3;

// Runs statements of both host dialects (SQL Server and Access) on SQLite by rewriting, outside
// string literals, quoted names and comments, only what SQLite lacks:
//   isnull(x)        a null test (Access)        -> orba_isnull(x)
//   isnull(x, y)     the first non-null value     -> orba_isnull(x, y)
//   select [distinct] top N ...                   -> select [distinct] ... limit N
//   #2024-01-31#, #1/31/2024 10:00:00#            -> '2024-01-31', '2024-01-31 10:00:00'
// The "dbo." prefix works because the provider attaches the database a second time as "dbo";
// getdate(), now() and len(x) are functions registered on the connection.
namespace SqlDialect {

QString Adapt(const QString &statement);

// Registers orba_isnull, getdate, now and len on an open SQLite handle.
bool RegisterFunctions(sqlite3 *db);

} // namespace SqlDialect
