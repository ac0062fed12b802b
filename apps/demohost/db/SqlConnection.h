#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A QSQLITE connection of its own on one database file (WAL journal, 10 s busy timeout), removed
// with the object. Everything the demo host and the test fixtures run goes through run(), so every
// value is a bound "?" parameter.
class SqlConnection {
public:
    explicit SqlConnection(const QString &path);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    bool open(QString *error = nullptr);
    QSqlDatabase db() const;
    // Prepares sql, binds params in order and runs it on q (made on this connection).
    bool run(QSqlQuery &q, const QString &sql, const QVariantList &params = {}, QString *error = nullptr) const;
    // The same for a statement whose rows are not read.
    bool exec(const QString &sql, const QVariantList &params = {}, QString *error = nullptr) const;

private:
    QString m_name;
};
