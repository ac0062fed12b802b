#include "Connection.h"
#include "Session.h"
#include "Recordset.h"
#include "platform/error/OrbaError.h"
#include <QSqlDatabase>

Connection::Connection() : m_session(std::make_shared<Db::Session>()) {}

Connection::~Connection() = default;

int Connection::State() const
{
    // Open from our side until Close, even when the line has dropped underneath.
    return m_session->db.isValid() ? Db::adStateOpen : Db::adStateClosed;
}

void Connection::Open()
{
    m_session->open();
}

void Connection::Close()
{
    if (!m_session->db.isValid())
        throw Db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    m_session->close();
}

QString Connection::ConnectionString() const { return m_session->connectionString; }

void Connection::SetConnectionString(const QString &connectionString)
{
    if (m_session->db.isValid())
        throw Db::DbError(QStringLiteral("Operation is not allowed when the object is open."));
    m_session->connectionString = connectionString;
}

int Connection::ConnectionTimeout() const { return m_session->timeoutSeconds; }
void Connection::SetConnectionTimeout(int seconds) { m_session->timeoutSeconds = seconds; }
int Connection::CursorLocation() const { return m_session->cursorLocation; }
void Connection::SetCursorLocation(int location) { m_session->cursorLocation = location; }

RecordsetPtr Connection::Execute(const QString &statement, const QVariantList &params, qint32 *recordsAffected,
                                 int options)
{
    auto rs = std::make_shared<Recordset>();
    // Stays -1 for the caller unless run reports a count.
    qint32 affected = -1;
    std::unique_ptr<Db::RowSet> rows = m_session->run(statement, params, &affected, false);
    if (recordsAffected)
        *recordsAffected = affected;
    // Without columns the recordset is returned closed, not null. Eof and Fields raise on it, so
    // check State first when the statement may give no rows.
    if (rows->columnCount() > 0) {
        rs->m_cursorType = Db::adOpenStatic;
        rs->m_lockType = Db::adLockReadOnly;
        rs->m_session = m_session;
        rs->adopt(std::move(rows));
    }
    return rs;
}

// Transactions are ordinary statements to SQLite, which refuses a begin inside an open
// transaction, so these calls do not nest.
void Connection::BeginTrans() { m_session->run(QStringLiteral("begin"), {}, nullptr, false); }
void Connection::CommitTrans() { m_session->run(QStringLiteral("commit"), {}, nullptr, false); }
void Connection::RollbackTrans() { m_session->run(QStringLiteral("rollback"), {}, nullptr, false); }

QString Connection::DataSource() const { return m_session->dataSource; }

QSqlDatabase Connection::Database() const { return m_session->db; }

void Connection::SetBusyTimeoutOverride(int ms) { Db::SetBusyTimeoutOverride(ms); }
