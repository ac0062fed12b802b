#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class HostTab;

// The library's one road to the host's company database: one connection, kept open between calls.
// A failed query or command reconnects once and retries once; a failure that survives is reported
// exactly once to TabInfo->FireRaiseError(number, "", description). No call lets an error escape:
// each answers False with the error text in its out argument and in LastErrMsg.
// Recordsets come back as RecordsetPtr (std::shared_ptr<Recordset>); null when none.
// Every statement takes an ordered list of values bound to its '?' placeholders.
class CDB {
public:
    CDB();
    ~CDB(); // runs CloseConn

    std::shared_ptr<HostTab> TabInfo() const { return m_tabInfo; }
    void SetTabInfo(std::shared_ptr<HostTab> tab) { m_tabInfo = std::move(tab); }
    QString LastErrMsg() const { return m_lastErrMsg; }
    bool ShowErrMsgBox() const { return m_report; }
    void SetShowErrMsgBox(bool on) { m_report = on; }

    bool OpenConn(const QString &connectString);
    void CloseConn();
    bool ReOpenCn(QString &errText);

    bool QueryForRead(const QString &statement, RecordsetPtr &rs, QString &errText, const QVariantList &params = {});
    bool Query(const QString &statement, RecordsetPtr &rs, int cursorType, int lockType, int options,
               QString &errText, const QVariantList &params = {});
    // recordsAffected: the rows the command changed, from whichever attempt succeeded; 0 on failure.
    bool Execute(const QString &statement, RecordsetPtr &rs, qint32 &recordsAffected, int options, QString &errText,
                 const QVariantList &params = {});
    bool ExistsData(const QString &statement, QString &errText, const QVariantList &params = {});

    // The same calls for callers that read only the Boolean (the text stays in LastErrMsg).
    bool QueryForRead(const QString &statement, RecordsetPtr &rs, const QVariantList &params = {});
    bool Query(const QString &statement, RecordsetPtr &rs, int cursorType, int lockType,
               const QVariantList &params = {});
    bool Execute(const QString &statement, const QVariantList &params = {});
    bool ExistsData(const QString &statement, const QVariantList &params = {});

    // Writes that belong together: between BeginTrans and CommitTrans a failed statement is not
    // retried on a new line (the reconnect would drop the earlier writes and keep the later ones);
    // RollbackTrans undoes them. Each answers False with the database's text in errText.
    bool BeginTrans(QString &errText);
    bool CommitTrans(QString &errText);
    void RollbackTrans();

    // The connection in use (null before the first open); tests reach the line through it.
    Connection *connection() const { return m_cn.get(); }

private:
    // Runs one attempt, then on failure one reconnect and one retry; fills errText and LastErrMsg.
    bool withRetry(const std::function<void()> &attempt, QString &errText);
    void report(qint32 number, const QString &description);

    QString m_connectString;
    std::unique_ptr<Connection> m_cn;
    QString m_lastErrMsg;
    bool m_report = true;
    bool m_inTrans = false;
    std::shared_ptr<HostTab> m_tabInfo;
};
