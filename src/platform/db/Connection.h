#pragma once
#include "DbTypes.h"
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlDatabase;
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

namespace Db {
class Session;
}

// One connection to the company database, opened from an ADO-style connection string:
// "Provider=SQLite;Data Source=FILE". Every failure raises OrbaError (number ErrorNumber::Failed)
// carrying the driver's own text; nothing is created when the file is missing.
// Each statement takes an ordered list of values bound to its '?' placeholders.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    int State() const; // Db::adStateOpen or Db::adStateClosed
    void Open();
    void Close();

    QString ConnectionString() const;
    void SetConnectionString(const QString &connectionString);
    int ConnectionTimeout() const; // seconds; also how long a statement waits for a locked database
    void SetConnectionTimeout(int seconds);
    int CursorLocation() const;
    void SetCursorLocation(int location);

    // Runs one statement. A statement that gives rows returns a static, read-only recordset with
    // every row read; any other returns a closed recordset. recordsAffected gets the rows changed
    // by an insert, update or delete (-1 for a query).
    RecordsetPtr Execute(const QString &statement, const QVariantList &params = {},
                         qint32 *recordsAffected = nullptr, int options = -1);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // The database file in use; empty while closed.
    QString DataSource() const;
    // The QtSql connection behind this object (tests close it behind our back to drop the line).
    QSqlDatabase Database() const;

    // How long a statement waits on a locked database, in ms, when not derived from ConnectionTimeout
    // (0 = derive). A process-wide setting; tests lower it.
    static void SetBusyTimeoutOverride(int ms);

private:
    friend class Recordset;
    std::shared_ptr<Db::Session> m_session;
};

namespace Db {
// One key's value of a connection string, read as Open reads it (keys without regard to case,
// quoted values, the last occurrence counts); *present tells whether the key is there at all.
QString ConnectionStringValue(const QString &connectionString, const QString &key, bool *present = nullptr);
// "key=value", the value quoted when it would not read back as it stands (a ';', a leading
// quote, outer blanks).
QString ConnectionStringPart(const QString &key, const QString &value);
} // namespace Db
