#pragma once
// Internals shared by Connection and Recordset.
#include "ByteStore.h"
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class OrbaError;

namespace Db {

OrbaError DbError(const QString &text);

// See Connection::SetBusyTimeoutOverride.
void SetBusyTimeoutOverride(int ms);

// Where a text (UTF-8) or binary value lies in its row set's byte store.
struct StoreRef {
    qsizetype offset = 0;
    qsizetype size = 0;
    bool text = false;
};
// Rows of one statement, read all at once, row-major. Texts and binary values are kept together
// in one byte store and made into QString / QByteArray when read, so a large result costs one
// growing buffer instead of an allocation per field.
struct RowSet {
    QStringList names;
    std::vector<QVariant> values;
    ByteStore blobs;
    int rowCount = 0;
    int columnCount() const { return names.size(); }
    QVariant &at(int row, int col) { return values[size_t(row) * size_t(names.size()) + size_t(col)]; }
    // The value as callers see it.
    QVariant value(int row, int col) const { return resolve(values[size_t(row) * size_t(names.size()) + size_t(col)]); }
    QVariant resolve(const QVariant &v) const;
    void appendStored(const char *data, int size, bool text);

    // Where AddNew and Update write; empty table = not updatable.
    QString database; // "main" or an attached name
    QString table;
    QStringList origins;        // the table column of each result column
    std::vector<int> keyCols;   // result columns that make the primary key (all of it, or none)
    int rowidCol = -1;          // result column that is the table's INTEGER PRIMARY KEY
    QString notUpdatableWhy;
};

class Session {
public:
    ~Session();
    bool isOpen() const;
    void open();
    void close();
    sqlite3 *handle() const; // raises when the line is down

    // Runs one statement. withTarget asks for what an updatable recordset needs.
    std::unique_ptr<RowSet> run(const QString &statement, const QVariantList &params, qint32 *affected,
                                bool withTarget);

    QString connectionString;
    int timeoutSeconds = 15;
    int cursorLocation = 2;
    QString dataSource;
    QString connectionName;
    QSqlDatabase db;
};

// Quotes a name for a statement of our own ("a""b").
inline QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A prepared statement of our own, finalized with the object.
class Stmt {
public:
    Stmt(sqlite3 *db, const QString &sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    void runToEnd();
    sqlite3 *h;
    sqlite3_stmt *s = nullptr;
};

// Binds values to a prepared statement, the host runtime's way (dates as ISO text, Booleans 1/0).
void BindValues(sqlite3_stmt *stmt, const QVariantList &params);
QVariant ColumnValue(sqlite3_stmt *stmt, int col);

} // namespace Db

Q_DECLARE_METATYPE(Db::StoreRef)
