#pragma once
// A scratch database file for the db layer's own tests.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/error/OrbaError.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbTestFile {
public:
    DbTestFile()
    {
        m_path = m_dir.filePath(QStringLiteral("company.db"));
        QFile f(m_path);
        f.open(QIODevice::WriteOnly); // an empty file is an empty database
    }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    QString connectString() const { return QStringLiteral("Provider=SQLite;Data Source=") + m_path; }

    std::unique_ptr<Connection> open() const
    {
        auto cn = std::make_unique<Connection>();
        cn->SetConnectionString(connectString());
        cn->Open();
        return cn;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Message of the OrbaError fn raises, or "" when it raises none.
template <typename Fn> QString errorOf(Fn fn)
{
    try {
        fn();
    } catch (const OrbaError &e) {
        return e.description().isEmpty() ? QStringLiteral("<empty>") : e.description();
    }
    return QString();
}
