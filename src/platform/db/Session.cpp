/*
 * Opens a SQLite database named by a connection string and runs statements on it. QtSql owns the
 * connection, but statements go straight to its raw sqlite3 handle. Session::run adapts the text,
 * prepares exactly one statement, binds the values, describes the columns and reads all rows into
 * a RowSet. Each field becomes a small cell; texts and binary values lie in one shared byte store
 * and are converted when read. Failures reported by SQLite pass through HandleError and are raised
 * as OrbaError.
 */
#include "Session.h"
#include "SqlDialect.h"
#include "platform/error/OrbaError.h"
#include <QAtomicInt>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDbSession, "orba.db.session")

namespace Db {
namespace {

// Gives each session its own QtSql connection name; atomic, so sessions opened on different
// threads can't get the same one.
QAtomicInt g_connectionSerial;
// Milliseconds; 0 or less means no override. It is read when a session opens, so a change doesn't
// reach sessions already open.
QAtomicInt g_busyOverride;

QString sqlErrorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.driverText().trimmed() : db;
}

// Runs a statement of our own on the raw handle, with at most one text bound.
void execRaw(sqlite3 *h, const char *sql, const QByteArray &bound = QByteArray())
{
    Stmt st(h, QString::fromLatin1(sql));
    // A null array means there is nothing to bind, while an empty one would be bound as empty
    // text.
    if (!bound.isNull())
        sqlite3_bind_text(st.s, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    st.runToEnd();
}

// Asks for write-ahead logging and tells whether the file now has it.
bool turnOnWal(sqlite3 *h)
{
    Stmt st(h, QStringLiteral("pragma journal_mode=WAL"));
    if (sqlite3_step(st.s) != SQLITE_ROW)
        return false;
    const auto *mode = reinterpret_cast<const char *>(sqlite3_column_text(st.s, 0));
    return mode && qstricmp(mode, "wal") == 0;
}

} // namespace

// "Key=Value;Key=Value": keys compared without regard to case; a value in single or double quotes
// may hold ';' (a doubled quote stands for one). The last occurrence of a key counts.
QString ConnectionStringValue(const QString &cs, const QString &key, bool *present)
{
    // Every turn of the loop handles one part and moves i past its ';', or ends the scan.
    bool found = false;
    QString result;
    const int n = int(cs.size());
    int i = 0;
    while (i < n) {
        const int eq = int(cs.indexOf(u'=', i));
        const int semi = int(cs.indexOf(u';', i));
        // In "abc;Provider=SQLite" the first ';' comes before the first '=', so "abc" is skipped
        // and the scan goes on at "Provider".
        if (eq < 0 || (semi >= 0 && semi < eq)) { // a part without '='
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString name = cs.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && cs[j].isSpace())
            ++j;
        QString value;
        if (j < n && (cs[j] == u'"' || cs[j] == u'\'')) {
            const QChar q = cs[j++];
            while (j < n) {
                if (cs[j] == q) {
                    // A doubled quote adds one quote to the value, so "a""b" reads as a"b; a
                    // single one ends the value.
                    if (j + 1 < n && cs[j + 1] == q) {
                        value += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += cs[j++];
            }
            // Text between the closing quote and the next ';' is ignored. A value whose quote is
            // not closed runs to the end of the string.
            const int end = int(cs.indexOf(u';', j));
            i = end < 0 ? n : end + 1;
        } else {
            const int end = int(cs.indexOf(u';', j));
            value = cs.mid(j, (end < 0 ? n : end) - j).trimmed();
            i = end < 0 ? n : end + 1;
        }
        // The scan goes on after a match, which lets a later occurrence replace an earlier one.
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            found = true;
            result = value;
        }
    }
    // Lets the caller tell a missing key from one with an empty value.
    if (present)
        *present = found;
    return result;
}

// Writes a pair so that ConnectionStringValue reads the same value back. Quotes are added only for
// a ';', a leading quote or blanks at the ends: a;b"c becomes "a;b""c", while a"b stays as it is
// because the reader looks for a quote only at the start.
QString ConnectionStringPart(const QString &key, const QString &value)
{
    const bool plain = !value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\'') &&
                       value.trimmed() == value;
    if (plain)
        return key + u'=' + value;
    QString quoted = value;
    quoted.replace(u'"', QLatin1String("\"\""));
    return key + QLatin1String("=\"") + quoted + u'"';
}

QVariant RowSet::value(int row, int col) const
{
    // Cells lie row by row: with 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7. The indices are
    // not checked here, so callers must keep them in range.
    const Cell &c = cells[size_t(row) * size_t(names.size()) + size_t(col)];
    switch (c.kind) {
    case Cell::Integer:
        return QVariant(qlonglong(c.integer));
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(store.constData() + c.offset, c.size));
    case Cell::Blob:
        return QVariant(QByteArray(store.constData() + c.offset, c.size));
    case Cell::Written:
        // For a written cell, offset is an index into written, not a place in the byte store.
        return written[size_t(c.offset)];
    case Cell::Null:
        break;
    }
    return QVariant();
}

// Points the cell at a new entry in written. Bytes or entries it used before stay where they are
// until the row set goes.
void RowSet::setValue(int row, int col, const QVariant &v)
{
    Cell &c = cells[size_t(row) * size_t(names.size()) + size_t(col)];
    c.kind = Cell::Written;
    c.offset = qint64(written.size());
    written.push_back(v);
}

// The row must hold one value per column, in column order; otherwise the cells of later rows would
// be found at the wrong index.
void RowSet::appendRow(const std::vector<QVariant> &row)
{
    for (const QVariant &v : row) {
        Cell c;
        c.kind = Cell::Written;
        c.offset = qint64(written.size());
        written.push_back(v);
        cells.push_back(c);
    }
    ++rowCount;
}

void RowSet::appendStored(Cell::Kind kind, const char *data, int size)
{
    Cell c;
    c.kind = kind;
    // The offset is the store's size before the bytes are added.
    c.offset = store.size();
    c.size = size;
    cells.push_back(c);
    // An empty value still has its cell, so it stays distinct from null. Its data pointer may be
    // null, as SQLite gives none for an empty blob.
    if (size > 0)
        store.append(data, size_t(size));
}

// When preparing fails, SQLite leaves s null, so there is nothing to finalize although the
// destructor doesn't run for a constructor that raised.
Stmt::Stmt(sqlite3 *db, const QString &sql) : h(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
        throw HandleError(h);
}

Stmt::~Stmt()
{
    sqlite3_finalize(s);
}

void Stmt::runToEnd()
{
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw HandleError(h);
}

void SetBusyTimeoutOverride(int ms)
{
    g_busyOverride.storeRelaxed(ms);
}

OrbaError DbError(const QString &text)
{
    return OrbaError::Failed(QString(), text);
}

// Must be called right after the failure: SQLite keeps only the latest error of a connection, and
// another call on the handle could replace it.
OrbaError HandleError(sqlite3 *h)
{
    const QString driverText = QString::fromUtf8(sqlite3_errmsg(h));
    // What the user can act on is said in the user's words; the driver's text goes to the log.
    QString text;
    switch (sqlite3_errcode(h)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = QStringLiteral("公司数据库正被其他程序使用，请稍后再试！");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral("公司数据库是只读的，修改没有保存！");
        break;
    case SQLITE_FULL:
        text = QStringLiteral("磁盘空间不足，修改没有保存！");
        break;
    default:
        return DbError(driverText);
    }
    qCWarning(lcDbSession) << "database refused:" << driverText;
    return DbError(text);
}

Session::~Session()
{
    close();
}

bool Session::isOpen() const
{
    return db.isValid() && db.isOpen();
}

// Gives the handle that the QtSql driver owns, so callers must not close it. A session that isn't
// open and a connection that was lost raise different errors.
sqlite3 *Session::handle() const
{
    if (!db.isValid())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    if (!db.isOpen())
        throw DbError(QStringLiteral("The connection to the database was lost."));
    const QVariant v = db.driver()->handle();
    // The type name is checked before the cast below, which would otherwise read some other
    // driver's handle as a sqlite3 pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The database driver gave no SQLite handle."));
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        throw DbError(QStringLiteral("The connection to the database was lost."));
    return h;
}

// Either the session ends up fully open or it is left closed and an error is raised. The
// connection string is checked before anything is created.
void Session::open()
{
    if (db.isValid())
        throw DbError(QStringLiteral("Operation is not allowed when the object is open."));
    bool hasProvider = false, hasSource = false;
    const QString provider = ConnectionStringValue(connectionString, QStringLiteral("Provider"), &hasProvider);
    const QString source = ConnectionStringValue(connectionString, QStringLiteral("Data Source"), &hasSource);
    if (!hasProvider || provider.isEmpty())
        throw DbError(QStringLiteral("The connection string names no Provider."));
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Provider cannot be found. It may not be properly installed: %1").arg(provider));
    if (!hasSource || source.isEmpty())
        throw DbError(QStringLiteral("The connection string names no Data Source."));

    const QString path = QFileInfo(source).absoluteFilePath();
    // mode=rw: a missing file is an error, never a new empty database.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) + QStringLiteral("?mode=rw");
    // The override wins; otherwise the timeout counts, so 15 seconds give 15000 ms, and a timeout
    // of 0 or less gives 10000 ms.
    const int busyMs = g_busyOverride.loadRelaxed() > 0 ? g_busyOverride.loadRelaxed()
                                                         : (timeoutSeconds > 0 ? timeoutSeconds * 1000 : 10000);

    // fetchAndAddRelaxed returns the old value, so the first session is named orba-db-1.
    const QString name = QStringLiteral("orba-db-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1) + 1);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!d.isValid()) {
            // QtSql wants no QSqlDatabase object to refer to a connection when it is removed, so d
            // is emptied first.
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(QStringLiteral("The SQLite driver of QtSql is not available."));
        }
        d.setDatabaseName(uri);
        // Without QSQLITE_OPEN_URI the name would be taken as a plain file name, and mode=rw would
        // have no effect.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
        if (!d.open()) {
            // The error text is read before d is emptied, which would lose it.
            const QString text = sqlErrorText(d.lastError());
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(text.isEmpty() ? QStringLiteral("unable to open database file") : text);
        }
        db = d;
    }
    // Set before the steps that may raise, because close needs the name to remove the connection.
    connectionName = name;
    try {
        sqlite3 *h = handle();
        // Reading the schema proves the file is a database (and waits out a lock).
        execRaw(h, "select count(*) from sqlite_master");
        // With the log, a commit needs no flush to the disk to stay consistent (only the last
        // commits before a power loss may go): a busy disk no longer holds up every write.
        const bool wal = turnOnWal(h);
        if (wal)
            execRaw(h, "pragma main.synchronous=NORMAL");
        if (!SqlDialect::RegisterFunctions(h))
            throw HandleError(h);
        // Attaches the same file a second time under the name dbo, so that statements written with
        // dbo.t find their table.
        execRaw(h, "attach database ? as dbo", uri.toUtf8());
        // SQLite keeps this setting for each attached database, so setting it for main doesn't
        // cover dbo.
        if (wal)
            execRaw(h, "pragma dbo.synchronous=NORMAL");
    } catch (...) {
        close();
        throw;
    }
    dataSource = path;
}

// May be called again on a closed session, as the destructor does. The connection string and
// timeout stay, so the session can be opened again.
void Session::close()
{
    if (!db.isValid() && connectionName.isEmpty())
        return;
    if (db.isValid())
        db.close();
    // The session's own reference must go before removeDatabase, for the same reason as in open.
    db = QSqlDatabase();
    if (!connectionName.isEmpty())
        QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
    dataSource.clear();
}

namespace {

// Lets a unique_ptr finalize a statement on every way out, including a raised error.
struct Finalize {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

// Prepares the one statement of sql. What follows it may be blanks, ';' and comments, but no
// second statement.
StmtPtr prepareOne(sqlite3 *h, const QByteArray &sql)
{
    sqlite3_stmt *first = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &first, &tail) != SQLITE_OK)
        throw HandleError(h);
    // SQLite reports success but gives no statement when the text is empty or holds only comments.
    if (!first)
        throw DbError(QStringLiteral("The command text holds no statement."));
    // Owned from here on, so the errors raised below still finalize it.
    StmtPtr stmt(first);
    const char *const end = sql.constData() + sql.size();
    // Prepares whatever follows until the text is used up. For "select 1; -- note" the rest gives
    // no statement and is accepted; for "select 1; select 2" it gives one and raises. The second
    // statement is only compiled, not run.
    while (tail && tail < end) {
        sqlite3_stmt *next = nullptr;
        const char *rest = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, int(end - tail), &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next)
            throw DbError(QStringLiteral("Only one statement can run at a time."));
        // Stops when SQLite made no progress, which would otherwise loop forever.
        if (!rest || rest <= tail)
            break;
        tail = rest;
    }
    return stmt;
}

void bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    // This is the highest parameter number, so a named parameter used twice counts once. SQLite
    // would treat an unbound parameter as null, which is why a wrong count is refused.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(QStringLiteral("The statement has %1 placeholders but %2 values were given.")
                          .arg(expected)
                          .arg(params.size()));
    BindValues(stmt, params);
}

// The column names and, when asked, the one table the columns come from (or why there is none).
void describeColumns(sqlite3_stmt *stmt, bool withTarget, RowSet &rows)
{
    // A statement that returns no rows has 0 columns; the empty name list is how callers recognize
    // a command.
    const int cols = sqlite3_column_count(stmt);
    rows.names.reserve(cols);
    for (int c = 0; c < cols; ++c)
        rows.names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    if (!withTarget || cols == 0)
        return;
    QString database, table;
    for (int c = 0; c < cols; ++c) {
        // These names see through aliases: for "select x as y from t" the table is t and the
        // origin is x. For an expression such as x + 1 they are null.
        const char *t = sqlite3_column_table_name(stmt, c);
        const char *d = sqlite3_column_database_name(stmt, c);
        const char *o = sqlite3_column_origin_name(stmt, c);
        if (!t || !d || !o) {
            rows.notUpdatableWhy = QStringLiteral("column %1 is not a table column").arg(rows.names[c]);
            return;
        }
        const QString tt = QString::fromUtf8(t), dd = QString::fromUtf8(d);
        if (c == 0) {
            table = tt;
            database = dd;
        } else if (tt != table || dd != database) {
            rows.notUpdatableWhy = QStringLiteral("the rows come from more than one table");
            return;
        }
        rows.origins.append(QString::fromUtf8(o));
    }
    // Set only after every column has passed, so an early return above leaves the table empty and
    // the rows not updatable.
    rows.database = database;
    rows.table = table;
}

// Steps the statement to its end, keeping every row's cells.
void readRows(sqlite3 *h, sqlite3_stmt *stmt, RowSet &rows)
{
    const int cols = sqlite3_column_count(stmt);
    std::vector<Cell> &cells = rows.cells;
    int rc;
    // The first step is what executes the statement; a command reaches SQLITE_DONE without giving
    // a row.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                cells.push_back(Cell::fromInteger(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                cells.push_back(Cell::fromReal(sqlite3_column_double(stmt, c)));
                break;
            case SQLITE_TEXT:
                // SQLite's pointer is good only until the next step, so the bytes are copied into
                // the store.
                rows.appendStored(Cell::Text, reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                  sqlite3_column_bytes(stmt, c));
                break;
            case SQLITE_BLOB:
                rows.appendStored(Cell::Blob, static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                  sqlite3_column_bytes(stmt, c));
                break;
            default:
                cells.push_back(Cell());
            }
        }
        // Counted after all cells of the row are in, so the number of cells stays rowCount times
        // the columns.
        ++rows.rowCount;
    }
    // An error midway raises, and the rows read so far are not returned.
    if (rc != SQLITE_DONE)
        throw HandleError(h);
}

} // namespace

// The returned row set owns copies of all its data, and the statement is finalized on return, so
// the rows stay readable after the session closes.
std::unique_ptr<RowSet> Session::run(const QString &statement, const QVariantList &params, qint32 *affected,
                                     bool withTarget)
{
    sqlite3 *h = handle();
    const StmtPtr stmt = prepareOne(h, SqlDialect::Adapt(statement).toUtf8());
    bindAll(stmt.get(), params);
    // Must be read before readRows, which is where the statement runs.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(h);

    auto rows = std::make_unique<RowSet>();
    describeColumns(stmt.get(), withTarget, *rows);
    readRows(h, stmt.get(), *rows);

    // Rows returned give an affected count of -1. An update of 3 rows gives 3.
    const bool returnsRows = !rows->names.isEmpty();
    if (affected) {
        // The statement's own rows; a statement that changed nothing (a schema change) counts 0
        // rather than the count left by the one before it.
        const bool changedAny = sqlite3_total_changes64(h) != changesBefore;
        *affected = !returnsRows ? (changedAny ? qint32(sqlite3_changes64(h)) : 0) : -1;
    }
    return rows;
}

void BindValues(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        // SQLite numbers parameters from 1, the list from 0.
        const int at = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, at);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, at, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        // Integer types of all widths are bound as 64-bit values.
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, at, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, at, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy; b is gone at the end of this case,
            // before the statement runs.
            sqlite3_bind_blob(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Fractions of a second are dropped. In this form, text order is also time order.
            const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Strings land here, along with types that have no case of their own, which are bound
            // as whatever text QVariant makes of them.
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

} // namespace Db
