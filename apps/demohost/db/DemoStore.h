#pragma once
#include <QString>

// Where the demo workspace expects the local store: the seed's download, detail and order
// addresses point there. The detail and order addresses carry their own "?", so the tile can add
// "&" and its query keys.
namespace DemoStore {
inline constexpr quint16 kDefaultPort = 18620;

inline QString BaseUrl(quint16 port = kDefaultPort)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
inline QString PackageUrl(const QString &appId, quint16 port = kDefaultPort)
{
    return BaseUrl(port) + QStringLiteral("/packages/") + appId + QStringLiteral(".rar");
}
inline QString DetailUrl(const QString &appId, quint16 port = kDefaultPort)
{
    return BaseUrl(port) + QStringLiteral("/detail?app=") + appId;
}
inline QString OrderUrl(const QString &appId, quint16 port = kDefaultPort)
{
    return BaseUrl(port) + QStringLiteral("/order?app=") + appId;
}
} // namespace DemoStore
