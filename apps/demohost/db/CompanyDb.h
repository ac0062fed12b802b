#pragma once
#include "DemoStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The host's company database: its schema and the demo data, compiled in as resources.

// Makes a new SQLite database file at path with every host table, and the demo data when seed is
// true, its store addresses on storePort. Fails (false, with the driver's text in *error) when the
// file already holds any of the tables or cannot be written; a failed creation leaves no half-made
// schema behind.
bool CreateCompanyDatabase(const QString &path, bool seed, QString *error = nullptr,
                           quint16 storePort = DemoStore::kDefaultPort);

// The schema and the seed as SQL scripts, and a script split into its statements.
QString CompanyDbSchemaSql();
QString CompanyDbSeedSql();
QStringList SplitSqlScript(const QString &script);

// The picture the seed gives an app: a flat coloured square with the letter, as PNG bytes.
QByteArray DrawAppPicture(const QString &letter, int colourIndex, int size = 64);
