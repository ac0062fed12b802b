/*
 * Holds the rows of one query in memory and keeps a cursor over them. Open runs the statement
 * through the connection's session and adopt takes over the finished row set, so moving and
 * reading need no further database calls. The position runs from -1 (before the first row) to the
 * row count (past the last). Field reads come from the edit buffer while an edit is pending and
 * from the row set otherwise. Moving to another row first writes a pending edit through Update.
 */
#include "Recordset.h"
#include "Connection.h"
#include "Session.h"
#include "platform/error/OrbaError.h"
#include <sqlite3.h>

using Db::DbError;
using Db::quoteName;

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

// A table name as the caller wrote it ("t", "dbo.t", "[t]"), quoted part by part.
QString quoteTableName(const QString &source)
{
    // Each part loses its own brackets or quotes and is quoted again, so dbo.[my t] becomes
    // "dbo"."my t".
    QStringList parts;
    for (QString p : source.trimmed().split(u'.')) {
        p = p.trimmed();
        if (p.size() >= 2 && ((p.startsWith(u'[') && p.endsWith(u']')) || (p.startsWith(u'"') && p.endsWith(u'"'))))
            p = p.mid(1, p.size() - 2);
        parts << quoteName(p);
    }
    return parts.join(u'.');
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

// Takes ownership of the rows and starts on row 0. With no rows that position already equals the
// row count, so Bof and Eof are both true.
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
    // A table name is turned into a select of all its columns; with other options the source runs
    // as it stands.
    const bool tableName = options == 2 || options == 512;
    const QString statement = tableName ? QStringLiteral("select * from ") + quoteTableName(source) : source;
    const int lock = lockType == Db::adLockUnspecified ? Db::adLockReadOnly : lockType;
    const bool updatable = lock != Db::adLockReadOnly;
    // The target table is asked for only when the lock type allows changes. If run raises, no
    // member has been touched yet and the recordset stays closed.
    std::unique_ptr<Db::RowSet> rows = activeConnection.m_session->run(statement, params, nullptr, updatable);
    if (rows->columnCount() == 0)
        return; // a command: the recordset stays closed
    // Held weakly: the recordset doesn't keep the session alive, and Update has to check that it
    // still exists.
    m_session = activeConnection.m_session;
    m_cursorType = cursorType == Db::adOpenUnspecified ? Db::adOpenForwardOnly : cursorType;
    m_lockType = lock;
    if (!updatable)
        rows->notUpdatableWhy = QStringLiteral("the lock type is read-only");
    adopt(std::move(rows));
}

// Drops a pending edit without writing it. Page size, cursor type and lock type keep their values.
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
    // A row being added counts as current although it is not among the rows yet, so both end tests
    // are false even on an empty recordset.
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

// If Update raises, the move that called this doesn't happen and the edit stays pending until it
// succeeds or CancelUpdate drops it.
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
    // An empty recordset stays at 0 rather than -1.
    m_pos = m_rows->rowCount == 0 ? 0 : m_rows->rowCount - 1;
}

void Recordset::MoveNext()
{
    requireOpen();
    finishPendingEdit();
    // Stepping from the last row to the end is allowed; a further step raises.
    if (m_pos >= m_rows->rowCount)
        throw noCurrentRecord();
    ++m_pos;
}

void Recordset::MovePrevious()
{
    requireOpen();
    finishPendingEdit();
    // From past the end this steps back to the last row; from -1 it raises.
    if (m_pos < 0 || m_rows->rowCount == 0)
        throw noCurrentRecord();
    --m_pos;
}

void Recordset::Move(int rows)
{
    requireOpen();
    finishPendingEdit();
    // Added in 64 bits so that a large step can't overflow. With 5 rows, a move of 1 from index 4
    // lands on 5, the end, while a move of 2 raises.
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
    // A size of at least 1 keeps the page divisions below from dividing by zero.
    if (size < 1)
        throw badArgument();
    m_pageSize = size;
}

int Recordset::PageCount() const
{
    requireOpen();
    // Rounds up: 25 rows at 10 a page give 34 / 10 = 3, and no rows give 9 / 10 = 0.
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
    // With 25 rows and 10 a page, page 3 starts at index 20. Page 4 would start at 30, so the
    // position becomes 25, past the end.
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

// When two columns share a name, the first one is found. The caller must have checked that the
// recordset is open.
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
    // The edit buffer is read before the test for a current row, since a row being added to an
    // empty recordset has no position.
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
