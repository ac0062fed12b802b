#include "SqlConnection.h"

#include <QAtomicInt>
#include <QSqlError>

SqlConnection::SqlConnection(const QString &path)
{
    static QAtomicInt counter;
    m_name = QStringLiteral("orba-hostsql-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
}

SqlConnection::~SqlConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SqlConnection::db() const { return QSqlDatabase::database(m_name, false); }

bool SqlConnection::open(QString *error)
{
    QSqlDatabase d = db();
    if (d.isOpen())
        return true;
    if (!d.open()) {
        if (error)
            *error = d.lastError().text();
        return false;
    }
    QSqlQuery wal(d);
    wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return true;
}

bool SqlConnection::run(QSqlQuery &q, const QString &sql, const QVariantList &params, QString *error) const
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

bool SqlConnection::exec(const QString &sql, const QVariantList &params, QString *error) const
{
    QSqlQuery q(db());
    return run(q, sql, params, error);
}
