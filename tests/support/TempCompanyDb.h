#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A fresh company database file made from the host schema in a temporary folder, removed with the
// object. dataBaseType is the dialect the test runs the library in (0 SQL Server, 1 Access); both
// run on the same SQLite file. Every helper opens its own short-lived connection, so nothing of
// the fixture holds the file while the code under test works on it. A failing statement fails the
// running test with the driver's text.
class TempCompanyDb {
public:
    explicit TempCompanyDb(int dataBaseType = 0, bool seeded = false);
    ~TempCompanyDb();
    TempCompanyDb(const TempCompanyDb &) = delete;
    TempCompanyDb &operator=(const TempCompanyDb &) = delete;

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    QString connectString() const; // "Provider=SQLite;Data Source=<path>"
    int dataBaseType() const { return m_dataBaseType; }
    bool isValid() const { return m_valid; }

    // Runs one statement with values bound to its "?" placeholders, in order.
    bool exec(const QString &sql, const QVariantList &params = {}) const;
    // The first column of the first row; a null QVariant when there is no row or on error.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // Every row as column name -> value (null columns are null QVariants).
    QList<QVariantMap> rows(const QString &sql, const QVariantList &params = {}) const;
    // Rows of table matching where (empty: all rows); -1 on error.
    int count(const QString &table, const QString &where = {}, const QVariantList &params = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_dataBaseType = 0;
    bool m_valid = false;
};
