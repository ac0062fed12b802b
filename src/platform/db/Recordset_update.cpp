/*
 * Collects changes to one row in an edit buffer and writes them to the table as a single insert or
 * update. SetField or AddNew fills the buffer and marks the changed columns, while the row set
 * keeps the values as read. Update builds the statement from the marked columns, runs it inside a
 * savepoint and accepts it only if exactly one row changed. Only then are the new values copied
 * into the row set, so a failed write leaves both the rows and the pending edit as they were.
 */
#include "Recordset.h"
#include "Session.h"
#include "platform/error/OrbaError.h"
#include <sqlite3.h>

// Adding and changing rows of a recordset opened on one table.

using Db::DbError;
using Db::quoteName;
using Db::Stmt;

namespace {

OrbaError notUpdatable(const QString &why)
{
    return DbError(QStringLiteral("Current Recordset does not support updating (%1).").arg(why));
}

void execSimple(sqlite3 *h, const char *sql)
{
    Stmt st(h, QString::fromLatin1(sql));
    st.runToEnd();
}

} // namespace

void Recordset::SetField(const QString &name, const QVariant &value)
{
    const int i = requireIndex(name);
    // An empty table name or a recorded reason both mean that changes can't be written; a
    // read-only lock type is one such reason.
    if (m_rows->table.isEmpty() || !m_rows->notUpdatableWhy.isEmpty())
        throw notUpdatable(m_rows->notUpdatableWhy);
    // The first change copies the whole row into the buffer, so Fields shows changed and unchanged
    // values together. Later calls, and calls after AddNew, reuse the buffer.
    if (m_editMode == Db::adEditNone) {
        requireCurrent();
        const int cols = m_rows->columnCount();
        m_edit.clear();
        m_edit.reserve(size_t(cols));
        for (int c = 0; c < cols; ++c)
            m_edit.push_back(m_rows->value(m_pos, c));
        m_changed.assign(size_t(cols), false);
        m_editMode = Db::adEditInProgress;
    }
    m_edit[size_t(i)] = value;
    m_changed[size_t(i)] = true;
}

void Recordset::AddNew()
{
    requireOpen();
    if (m_rows->table.isEmpty() || !m_rows->notUpdatableWhy.isEmpty())
        throw notUpdatable(m_rows->notUpdatableWhy);
    // An earlier edit is written before its buffer is reused. The position stays where it was, so
    // CancelUpdate returns to the same row.
    finishPendingEdit();
    m_edit.assign(size_t(m_rows->columnCount()), QVariant());
    m_changed.assign(size_t(m_rows->columnCount()), false);
    m_editMode = Db::adEditAdd;
}

void Recordset::CancelUpdate()
{
    requireOpen();
    m_editMode = Db::adEditNone;
    m_edit.clear();
    m_changed.clear();
}

int Recordset::EditMode() const { return m_editMode; }

namespace {

// The primary key of the target table, and its INTEGER PRIMARY KEY column, as result column indices.
void findKey(sqlite3 *h, Db::RowSet &rows)
{
    // A key found by an earlier Update is reused; the columns of a row set don't change.
    if (!rows.keyCols.empty() || rows.rowidCol >= 0)
        return;
    // pk is the column's 1-based place in the primary key, and 0 for columns outside it.
    Stmt st(h, QStringLiteral("select name, type, pk from pragma_table_info(?, ?) where pk > 0 order by pk"));
    const QByteArray table = rows.table.toUtf8(), db = rows.database.toUtf8();
    sqlite3_bind_text(st.s, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, db.constData(), int(db.size()), SQLITE_TRANSIENT);
    QStringList pk, types;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        pk << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.s, 0)));
        types << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.s, 1)));
    }
    if (rc != SQLITE_DONE)
        throw Db::HandleError(h);
    std::vector<int> cols;
    for (const QString &k : pk) {
        // With key (a, b) and result columns b, c, a, keyCols becomes 2, 0.
        const int at = int(rows.origins.indexOf(k));
        if (at < 0) {
            cols.clear(); // not all of the key is selected: fall back to the original values
            break;
        }
        cols.push_back(at);
    }
    rows.keyCols = cols;
    // SQLite makes a single key column an alias of the rowid only when its declared type is
    // exactly INTEGER; INT doesn't count.
    if (pk.size() == 1 && types.value(0).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        rows.rowidCol = int(rows.origins.indexOf(pk[0]));
}

} // namespace

void Recordset::Update()
{
    requireOpen();
    if (m_editMode == Db::adEditNone)
        return;
    // The locked pointer keeps the session alive until the write is done.
    auto session = m_session.lock();
    if (!session)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    sqlite3 *h = session->handle();
    Db::RowSet &rows = *m_rows;
    const int cols = rows.columnCount();
    const QString target = quoteName(rows.database) + u'.' + quoteName(rows.table);
    findKey(h, rows);

    // Values are added in the order of the placeholders in the text: for an update, first the set
    // list, then the where list.
    QVariantList values;
    QString sql;
    if (m_editMode == Db::adEditAdd) {
        QStringList names, marks;
        for (int c = 0; c < cols; ++c) {
            // Columns that were not set are left out, so the table's own defaults apply to them.
            if (!m_changed[size_t(c)])
                continue;
            names << quoteName(rows.origins[c]);
            marks << QStringLiteral("?");
            values << m_edit[size_t(c)];
        }
        // SQLite accepts no empty column list, so a row with nothing set needs the "default
        // values" form.
        sql = names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(target)
                              : QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(target, names.join(u','), marks.join(u','));
    } else {
        QStringList sets, where;
        for (int c = 0; c < cols; ++c) {
            if (m_changed[size_t(c)]) {
                sets << quoteName(rows.origins[c]) + QStringLiteral("=?");
                values << m_edit[size_t(c)];
            }
        }
        if (sets.isEmpty()) {
            CancelUpdate();
            return;
        }
        if (!rows.keyCols.empty()) {
            for (int c : rows.keyCols) {
                where << quoteName(rows.origins[c]) + QStringLiteral("=?");
                // The key comes from the row as read, not from the buffer, so a row whose key is
                // being changed from 7 to 9 is still found by 7.
                values << rows.value(m_pos, c);
            }
        } else {
            // "is" also matches null with null, which "=" would not. Every selected column is
            // compared, so a row changed by someone else since the read matches nothing.
            for (int c = 0; c < cols; ++c) {
                where << quoteName(rows.origins[c]) + QStringLiteral(" is ?");
                values << rows.value(m_pos, c);
            }
        }
        sql = QStringLiteral("update %1 set %2 where %3").arg(target, sets.join(u','), where.join(QLatin1String(" and ")));
    }

    // One row or none: a change that would touch other rows is undone.
    execSimple(h, "savepoint orba_update");
    // A savepoint also works inside a transaction the caller has already begun, where a plain
    // "begin" would fail.
    int changed = 0;
    try {
        Stmt st(h, sql);
        Db::BindValues(st.s, values);
        st.runToEnd();
        // Counts the rows the statement itself changed, without those changed by triggers.
        changed = sqlite3_changes(h);
        if (changed != 1)
            throw DbError(changed == 0
                              ? QStringLiteral("Row cannot be located for updating. Some values may have been "
                                               "changed since it was last read.")
                              : QStringLiteral("Insufficient key column information for updating: the change "
                                               "would touch %1 rows.").arg(changed));
    } catch (...) {
        // "rollback to" undoes the change but leaves the savepoint open, so the release must
        // follow. sqlite3_exec raises nothing, which lets the first error reach the caller.
        sqlite3_exec(h, "rollback to orba_update; release orba_update", nullptr, nullptr, nullptr);
        throw;
    }
    execSimple(h, "release orba_update");

    if (m_editMode == Db::adEditAdd) {
        // Copies back the key SQLite assigned, so that a later Update of this row can find it.
        if (rows.rowidCol >= 0 && !m_changed[size_t(rows.rowidCol)])
            m_edit[size_t(rows.rowidCol)] = QVariant(qlonglong(sqlite3_last_insert_rowid(h)));
        rows.appendRow(m_edit);
        m_pos = rows.rowCount - 1;
    } else {
        // The row set takes the new values, which the where list of the next Update is built from.
        for (int c = 0; c < cols; ++c)
            if (m_changed[size_t(c)])
                rows.setValue(m_pos, c, m_edit[size_t(c)]);
    }
    m_editMode = Db::adEditNone;
    m_edit.clear();
    m_changed.clear();
}
