#pragma once
#include <QString>

// Online-service access: the service domain (asked once and cached), the network check and the
// byte-range probe of a download address. None of them lets an error escape.

// The online-service domain, cached in App().ServiceDomain; refresh asks again. On any error the
// default domain setting is returned and the cache keeps what it held.
QString GetServiceDomain(bool flag = false, bool refresh = false);

// True when the online service answers within timeoutMs.
bool CheckDNS(qint32 timeoutMs, bool flag);

// True when the address answers a byte-range request; on False errorText says why.
bool CheckUrl(const QString &address, QString &errorText);
