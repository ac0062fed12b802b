/*
 * Runs statements over one kept connection and turns a failed attempt into False plus a text.
 * Queries, commands and transaction calls hand a closure to withRetry, which runs it, reconnects
 * through ReOpenCn after a failure and runs it once more. An empty error text is the mark of
 * success, and m_inTrans decides whether a reconnect is allowed. OpenConn has to come first,
 * because later reconnects use the connect string it stores.
 */
#include "CDB.h"
#include "OrbaConstants.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCdb, "orba.cdb", QtInfoMsg)

namespace {

// An error without text still has to read as a failure.
QString describe(const StepResult &r)
{
    // withRetry and ReOpenCn read an empty text as success, so this must not return one: number
    // 326 without a description gives "Error 326".
    if (!r.description.isEmpty())
        return r.description;
    return QStringLiteral("Error %1").arg(r.number);
}

} // namespace

CDB::CDB() = default;

CDB::~CDB()
{
    CloseConn();
}

bool CDB::OpenConn(const QString &connectString)
{
    // Stored before the attempt, so that after a failed open a later query can still reconnect
    // with it.
    m_connectString = connectString;
    QString errText;
    return ReOpenCn(errText);
}

void CDB::CloseConn()
{
    if (!m_cn)
        return;
    // The destructor comes through here, where an escaping error would end the program. The object
    // is dropped even when Close fails.
    Trap([&] {
        if (m_cn->State() != Db::adStateClosed)
            m_cn->Close();
    });
    m_cn.reset();
}

bool CDB::ReOpenCn(QString &errText)
{
    errText.clear();
    m_inTrans = false; // a new line has no transaction
    if (!m_cn)
        m_cn = std::make_unique<Connection>();
    Connection &cn = *m_cn;
    // Each step runs even when an earlier one failed; the last error counts.
    const StepResult r = RunSteps({
        [&] {
            if (cn.State() != Db::adStateClosed)
                cn.Close();
        },
        [&] { cn.SetConnectionString(m_connectString); },
        [&] { cn.SetConnectionTimeout(Orba::ConnectionTimeoutSeconds); },
        [&] { cn.SetCursorLocation(Db::adUseClient); },
        [&] { cn.Open(); },
    });
    if (r.failed()) {
        errText = describe(r);
        qCDebug(lcCdb) << "reconnect failed:" << errText;
        report(r.number, errText);
    }
    m_lastErrMsg = errText;
    return errText.isEmpty();
}

bool CDB::withRetry(const std::function<void()> &attempt, QString &errText)
{
    errText.clear();
    StepResult first = Trap([&] {
        // With no connection and no transaction, the error raised here counts as a failed first
        // attempt, so the branch below creates a connection through ReOpenCn and then runs the
        // statement.
        if (!m_cn)
            throw OrbaError::Failed(QString(), QStringLiteral("Operation is not allowed when the object is closed."));
        attempt();
    });
    if (first.failed() && m_inTrans) {
        errText = describe(first);
        report(first.number, errText);
    } else if (first.failed()) {
        qCDebug(lcCdb) << "first attempt failed, reconnecting:" << describe(first);
        // ReOpenCn has already reported its own failure and filled errText, so nothing is added
        // for it here. On success it leaves errText empty, which stands as the result unless the
        // second attempt fails.
        if (ReOpenCn(errText)) {
            const StepResult second = Trap(attempt);
            if (second.failed()) {
                errText = describe(second);
                report(second.number, errText);
            }
        }
    }
    m_lastErrMsg = errText;
    return errText.isEmpty();
}

void CDB::report(qint32 number, const QString &description)
{
    if (!m_report || !m_tabInfo)
        return;
    // The host's own failure while reporting must not reach our caller.
    Trap([&] { m_tabInfo->FireRaiseError(number, QString(), description); });
}

bool CDB::QueryForRead(const QString &statement, RecordsetPtr &rs, QString &errText, const QVariantList &params)
{
    rs.reset();
    return withRetry([&] { rs = m_cn->Execute(statement, params, nullptr, -1); }, errText);
}

bool CDB::Query(const QString &statement, RecordsetPtr &rs, int cursorType, int lockType, int options,
                QString &errText, const QVariantList &params)
{
    rs = std::make_shared<Recordset>();
    // The retry opens the same recordset object again.
    RecordsetPtr target = rs;
    const bool ok = withRetry([&] { target->Open(statement, *m_cn, cursorType, lockType, options, params); }, errText);
    if (!ok)
        rs.reset();
    return ok;
}

bool CDB::Execute(const QString &statement, RecordsetPtr &rs, qint32 &recordsAffected, int options, QString &errText,
                  const QVariantList &params)
{
    recordsAffected = 0;
    rs.reset();
    return withRetry([&] { rs = m_cn->Execute(statement, params, &recordsAffected, options); }, errText);
}

bool CDB::ExistsData(const QString &statement, QString &errText, const QVariantList &params)
{
    RecordsetPtr rs;
    if (!QueryForRead(statement, rs, errText, params))
        return false;
    bool exists = false;
    Trap([&] {
        if (rs && rs->State() == Db::adStateOpen) {
            // Read before Close, so that an error while closing cannot change the answer.
            exists = !rs->Eof();
            rs->Close();
        }
    });
    return exists;
}

bool CDB::QueryForRead(const QString &statement, RecordsetPtr &rs, const QVariantList &params)
{
    QString errText;
    return QueryForRead(statement, rs, errText, params);
}

bool CDB::Query(const QString &statement, RecordsetPtr &rs, int cursorType, int lockType, const QVariantList &params)
{
    QString errText;
    return Query(statement, rs, cursorType, lockType, -1, errText, params);
}

bool CDB::Execute(const QString &statement, const QVariantList &params)
{
    RecordsetPtr rs;
    qint32 affected = 0;
    QString errText;
    return Execute(statement, rs, affected, -1, errText, params);
}

bool CDB::ExistsData(const QString &statement, const QVariantList &params)
{
    QString errText;
    return ExistsData(statement, errText, params);
}

bool CDB::BeginTrans(QString &errText)
{
    // Cleared so that withRetry may reconnect when starting fails. It is set only after success,
    // because a reconnect on the way clears it.
    m_inTrans = false;
    if (!withRetry([&] { m_cn->BeginTrans(); }, errText))
        return false;
    m_inTrans = true;
    return true;
}

bool CDB::CommitTrans(QString &errText)
{
    // After a successful BeginTrans m_inTrans is still true here, so a failed commit is not
    // repeated on a new line, which would have nothing to commit. The rollback leaves errText and
    // LastErrMsg as the commit set them.
    const bool ok = withRetry([&] { m_cn->CommitTrans(); }, errText);
    if (!ok)
        RollbackTrans();
    m_inTrans = false;
    return ok;
}

void CDB::RollbackTrans()
{
    if (m_inTrans)
        Trap([&] {
            if (m_cn)
                m_cn->RollbackTrans();
        });
    m_inTrans = false;
}
