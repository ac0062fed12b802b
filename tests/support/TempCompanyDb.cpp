#include "TempCompanyDb.h"

#include "demohost/db/CompanyDb.h"
#include "demohost/db/SqlConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A connection of its own on the file for one call, removed afterwards.
bool withQuery(const QString &path, const QString &sql, const QVariantList &params,
               const std::function<void(QSqlQuery &)> &onRows)
{
    SqlConnection conn(path);
    QString error;
    if (!conn.open(&error)) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << error.toStdString();
        return false;
    }
    // Declared after the connection, so the query is destroyed before the connection it uses.
    QSqlQuery q(conn.db());
    if (!conn.run(q, sql, params, &error)) {
        ADD_FAILURE() << sql.toStdString() << "\n  " << error.toStdString();
        return false;
    }
    // The query ends with this function, so callbacks must copy out what they need.
    if (onRows)
        onRows(q);
    return true;
}

} // namespace

// On failure the object still exists with m_valid false, since ADD_FAILURE does not throw; check
// isValid() before relying on the file.
TempCompanyDb::TempCompanyDb(int dataBaseType, bool seeded)
    : m_dataBaseType(dataBaseType)
{
    if (!m_dir.isValid()) {
        ADD_FAILURE() << "cannot make a temporary folder: " << m_dir.errorString().toStdString();
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("company.db"));
    QString error;
    m_valid = CreateCompanyDatabase(m_path, seeded, &error);
    if (!m_valid)
        ADD_FAILURE() << "cannot make the company database: " << error.toStdString();
}

TempCompanyDb::~TempCompanyDb() = default;

QString TempCompanyDb::connectString() const
{
    return QStringLiteral("Provider=SQLite;Data Source=") + m_path;
}

bool TempCompanyDb::exec(const QString &sql, const QVariantList &params) const
{
    return withQuery(m_path, sql, params, nullptr);
}

QVariant TempCompanyDb::scalar(const QString &sql, const QVariantList &params) const
{
    QVariant result;
    withQuery(m_path, sql, params, [&](QSqlQuery &q) {
        if (q.next())
            result = q.value(0);
    });
    return result;
}

QList<QVariantMap> TempCompanyDb::rows(const QString &sql, const QVariantList &params) const
{
    QList<QVariantMap> result;
    withQuery(m_path, sql, params, [&](QSqlQuery &q) {
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QVariantMap row;
            for (int i = 0; i < rec.count(); ++i)
                row.insert(rec.fieldName(i), q.isNull(i) ? QVariant() : q.value(i));
            result.append(row);
        }
    });
    return result;
}

int TempCompanyDb::count(const QString &table, const QString &where, const QVariantList &params) const
{
    // Table and condition go into the SQL as written, and only values are bound: table "t" with
    // where "a = ?" runs "select count(*) from t where a = ?".
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + where;
    // Stays -1 if the statement fails, so an error is not mistaken for an empty table.
    int n = -1;
    withQuery(m_path, sql, params, [&](QSqlQuery &q) {
        if (q.next())
            n = q.value(0).toInt();
    });
    return n;
}
