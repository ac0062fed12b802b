#pragma once
// The local store server on 127.0.0.1 with a temporary packages folder, for tests and benchmarks.
// Link orba_store_lib to use it.
#include "store/StoreServer.h"
#include "support/ScopedEnv.h" // ORBA_SERVICE_DOMAIN pointed at the store

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class StoreFixture {
public:
    StoreFixture();  // starts the server on a free port
    ~StoreFixture(); // stops it

    StoreServer &Server() { return m_server; }
    QString Dir() const { return m_dir.path(); }
    QString BaseUrl() const { return m_server.BaseUrl(); }
    QString Url(const QString &fileName) const { return m_server.PackageUrl(fileName); }

    // Writes a package file and returns its address.
    QString AddPackage(const QString &fileName, const QByteArray &content);
    // A package of size bytes of PackageBytes content, written in chunks (large files are fine).
    QString AddPackage(const QString &fileName, qint64 size);

    // The content AddPackage(name, size) writes: a fixed pattern, so any slice can be checked.
    static QByteArray PackageBytes(qint64 offset, qint64 length);

    // A loopback port with nothing listening on it (a connection there is refused).
    static int ClosedLoopbackPort();

private:
    QTemporaryDir m_dir;
    StoreServer m_server;
};

