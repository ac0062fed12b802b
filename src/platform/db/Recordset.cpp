#include "Recordset.h"
#include "Connection.h"
#include "DbSession.h"
#include "platform/variant/OrbaError.h"
#include <sqlite3.h>

using Db::DbError;

namespace {

OrbaError noCurrentRecord()
{
    return DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                  "Requested operation requires a current record."));
}

OrbaError badArgument()
{
    return DbError(QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                  "conflict with one another."));
}

QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A table name as the caller wrote it ("t", "dbo.t", "[t]"), quoted part by part.
QString quoteTableName(const QString &source)
{
    QStringList parts;
    for (QString p : source.trimmed().split(u'.')) {
        p = p.trimmed();
        if (p.size() >= 2 && ((p.startsWith(u'[') && p.endsWith(u']')) || (p.startsWith(u'"') && p.endsWith(u'"'))))
            p = p.mid(1, p.size() - 2);
        parts << quoteName(p);
    }
    return parts.join(u'.');
}

struct Stmt {
    sqlite3 *h;
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const QString &sql) : h(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    }
    ~Stmt() { sqlite3_finalize(s); }
    void runToEnd()
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    }
};

void execSimple(sqlite3 *h, const char *sql)
{
    Stmt st(h, QString::fromLatin1(sql));
    st.runToEnd();
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::adopt(std::unique_ptr<Db::RowSet> rows)
{
    m_rows = std::move(rows);
    m_pos = 0;
    m_editMode = Db::adEditNone;
    m_edit.clear();
    m_changed.clear();
}

void Recordset::Open(const QString &source, Connection &activeConnection, int cursorType, int lockType, int options,
                     const QVariantList &params)
{
    if (m_rows)
        throw DbError(QStringLiteral("Operation is not allowed when the object is open."));
    const bool tableName = options == 2 || options == 512;
    const QString statement = tableName ? QStringLiteral("select * from ") + quoteTableName(source) : source;
    const int lock = lockType == Db::adLockUnspecified ? Db::adLockReadOnly : lockType;
    const bool updatable = lock != Db::adLockReadOnly;
    std::unique_ptr<Db::RowSet> rows = activeConnection.m_session->run(statement, params, nullptr, updatable);
    if (rows->columnCount() == 0)
        return; // a command: the recordset stays closed
    m_session = activeConnection.m_session;
    m_cursorType = cursorType == Db::adOpenUnspecified ? Db::adOpenForwardOnly : cursorType;
    m_lockType = lock;
    if (!updatable)
        rows->notUpdatableWhy = QStringLiteral("the lock type is read-only");
    adopt(std::move(rows));
}

void Recordset::Close()
{
    requireOpen();
    m_rows.reset();
    m_session.reset();
    m_editMode = Db::adEditNone;
    m_edit.clear();
    m_changed.clear();
}

int Recordset::State() const { return m_rows ? Db::adStateOpen : Db::adStateClosed; }
int Recordset::CursorType() const { return m_cursorType; }
int Recordset::LockType() const { return m_lockType; }

void Recordset::requireOpen() const
{
    if (!m_rows)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (m_pos < 0 || m_pos >= m_rows->rowCount)
        throw noCurrentRecord();
}

bool Recordset::Eof() const
{
    requireOpen();
    if (m_editMode == Db::adEditAdd)
        return false;
    return m_rows->rowCount == 0 || m_pos >= m_rows->rowCount;
}

bool Recordset::Bof() const
{
    requireOpen();
    if (m_editMode == Db::adEditAdd)
        return false;
    return m_rows->rowCount == 0 || m_pos < 0;
}

void Recordset::finishPendingEdit()
{
    if (m_editMode != Db::adEditNone)
        Update();
}

void Recordset::MoveFirst()
{
    requireOpen();
    finishPendingEdit();
    m_pos = 0;
}

void Recordset::MoveLast()
{
    requireOpen();
    finishPendingEdit();
    m_pos = m_rows->rowCount == 0 ? 0 : m_rows->rowCount - 1;
}

void Recordset::MoveNext()
{
    requireOpen();
    finishPendingEdit();
    if (m_pos >= m_rows->rowCount)
        throw noCurrentRecord();
    ++m_pos;
}

void Recordset::MovePrevious()
{
    requireOpen();
    finishPendingEdit();
    if (m_pos < 0 || m_rows->rowCount == 0)
        throw noCurrentRecord();
    --m_pos;
}

void Recordset::Move(int rows)
{
    requireOpen();
    finishPendingEdit();
    const qint64 to = qint64(m_pos) + rows;
    if (to < -1 || to > m_rows->rowCount)
        throw noCurrentRecord();
    m_pos = int(to);
}

int Recordset::RecordCount() const
{
    requireOpen();
    return m_rows->rowCount;
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    if (Bof())
        return Db::adPosBOF;
    if (Eof())
        return Db::adPosEOF;
    return m_pos + 1;
}

void Recordset::SetAbsolutePosition(int position)
{
    requireOpen();
    if (position < 1 || position > m_rows->rowCount)
        throw badArgument();
    finishPendingEdit();
    m_pos = position - 1;
}

int Recordset::PageSize() const { return m_pageSize; }

void Recordset::SetPageSize(int size)
{
    if (size < 1)
        throw badArgument();
    m_pageSize = size;
}

int Recordset::PageCount() const
{
    requireOpen();
    return (m_rows->rowCount + m_pageSize - 1) / m_pageSize;
}

int Recordset::AbsolutePage() const
{
    requireOpen();
    if (Bof())
        return Db::adPosBOF;
    if (Eof())
        return Db::adPosEOF;
    return m_pos / m_pageSize + 1;
}

void Recordset::SetAbsolutePage(int page)
{
    requireOpen();
    if (page < 1)
        throw badArgument();
    finishPendingEdit();
    const qint64 first = qint64(page - 1) * m_pageSize;
    m_pos = first >= m_rows->rowCount ? m_rows->rowCount : int(first);
}

int Recordset::FieldCount() const
{
    requireOpen();
    return m_rows->columnCount();
}

QString Recordset::FieldName(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_rows->columnCount())
        throw badArgument();
    return m_rows->names[index];
}

int Recordset::indexOf(const QString &name) const
{
    const QStringList &names = m_rows->names;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::requireIndex(const QString &name) const
{
    requireOpen();
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal: %1").arg(name));
    return i;
}

bool Recordset::HasField(const QString &name) const
{
    requireOpen();
    return indexOf(name) >= 0;
}

QVariant Recordset::Fields(const QString &name) const
{
    const int i = requireIndex(name);
    if (m_editMode != Db::adEditNone)
        return m_edit[size_t(i)];
    requireCurrent();
    return m_rows->value(m_pos, i);
}

QVariant Recordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_rows->columnCount())
        throw badArgument();
    if (m_editMode != Db::adEditNone)
        return m_edit[size_t(index)];
    requireCurrent();
    return m_rows->value(m_pos, index);
}

static OrbaError notUpdatable(const QString &why)
{
    return DbError(QStringLiteral("Current Recordset does not support updating (%1).").arg(why));
}

void Recordset::SetField(const QString &name, const QVariant &value)
{
    const int i = requireIndex(name);
    if (m_rows->table.isEmpty() || !m_rows->notUpdatableWhy.isEmpty())
        throw notUpdatable(m_rows->notUpdatableWhy);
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
    if (!rows.keyCols.empty() || rows.rowidCol >= 0)
        return;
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
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    std::vector<int> cols;
    for (const QString &k : pk) {
        const int at = int(rows.origins.indexOf(k));
        if (at < 0) {
            cols.clear(); // not all of the key is selected: fall back to the original values
            break;
        }
        cols.push_back(at);
    }
    rows.keyCols = cols;
    if (pk.size() == 1 && types.value(0).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        rows.rowidCol = int(rows.origins.indexOf(pk[0]));
}

} // namespace

void Recordset::Update()
{
    requireOpen();
    if (m_editMode == Db::adEditNone)
        return;
    auto session = m_session.lock();
    if (!session)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    sqlite3 *h = session->handle();
    Db::RowSet &rows = *m_rows;
    const int cols = rows.columnCount();
    const QString target = quoteName(rows.database) + u'.' + quoteName(rows.table);
    findKey(h, rows);

    QVariantList values;
    QString sql;
    if (m_editMode == Db::adEditAdd) {
        QStringList names, marks;
        for (int c = 0; c < cols; ++c) {
            if (!m_changed[size_t(c)])
                continue;
            names << quoteName(rows.origins[c]);
            marks << QStringLiteral("?");
            values << m_edit[size_t(c)];
        }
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
                values << rows.value(m_pos, c);
            }
        } else {
            for (int c = 0; c < cols; ++c) {
                where << quoteName(rows.origins[c]) + QStringLiteral(" is ?");
                values << rows.value(m_pos, c);
            }
        }
        sql = QStringLiteral("update %1 set %2 where %3").arg(target, sets.join(u','), where.join(QLatin1String(" and ")));
    }

    // One row or none: a change that would touch other rows is undone.
    execSimple(h, "savepoint orba_update");
    int changed = 0;
    try {
        Stmt st(h, sql);
        Db::BindValues(st.s, values);
        st.runToEnd();
        changed = sqlite3_changes(h);
        if (changed != 1)
            throw DbError(changed == 0
                              ? QStringLiteral("Row cannot be located for updating. Some values may have been "
                                               "changed since it was last read.")
                              : QStringLiteral("Insufficient key column information for updating: the change "
                                               "would touch %1 rows.").arg(changed));
    } catch (...) {
        sqlite3_exec(h, "rollback to orba_update; release orba_update", nullptr, nullptr, nullptr);
        throw;
    }
    execSimple(h, "release orba_update");

    if (m_editMode == Db::adEditAdd) {
        if (rows.rowidCol >= 0 && !m_changed[size_t(rows.rowidCol)])
            m_edit[size_t(rows.rowidCol)] = QVariant(qlonglong(sqlite3_last_insert_rowid(h)));
        rows.values.insert(rows.values.end(), m_edit.begin(), m_edit.end());
        ++rows.rowCount;
        m_pos = rows.rowCount - 1;
    } else {
        std::copy(m_edit.begin(), m_edit.end(), rows.values.begin() + qsizetype(m_pos) * cols);
    }
    m_editMode = Db::adEditNone;
    m_edit.clear();
    m_changed.clear();
}
