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
// The error of the last call on the handle; busy, read-only and full databases in plain words.
OrbaError HandleError(sqlite3 *h);

// See Connection::SetBusyTimeoutOverride.
void SetBusyTimeoutOverride(int ms);

// One field of a row set as read: a number kept as it is, a text (UTF-8) or binary value as its
// place in the row set's byte store, or a value written back by Update.
struct Cell {
    enum Kind : quint8 { Null, Integer, Real, Text, Blob, Written };
    Kind kind = Null;
    union {
        qint64 integer = 0;
        double real;
        qint64 offset; // Text, Blob: where it starts in the store; Written: its index
    };
    qint64 size = 0;

    static Cell fromInteger(qint64 v)
    {
        Cell c;
        c.kind = Integer;
        c.integer = v;
        return c;
    }
    static Cell fromReal(double v)
    {
        Cell c;
        c.kind = Real;
        c.real = v;
        return c;
    }
};

// Rows of one statement, read all at once, row-major. Fields are plain cells and texts and pictures
// lie together in one byte store; QString, QByteArray and QVariant are made only when a field is
// read, so reading a large result costs little more than the database's own work.
struct RowSet {
    QStringList names;
    std::vector<Cell> cells;
    ByteStore store;
    std::vector<QVariant> written;
    int rowCount = 0;
    int columnCount() const { return names.size(); }

    // The value as callers see it.
    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant &v);
    void appendRow(const std::vector<QVariant> &row);
    void appendStored(Cell::Kind kind, const char *data, int size);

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

} // namespace Db

