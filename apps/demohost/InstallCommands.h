#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class HostLogin;
class StoreServer;

// Runs one command of the demo host on a made workspace ("add APPID", "refresh-default",
// "refresh-integrated"); returns the process exit code.
int RunInstallCommand(const QString &workspaceDir, const QStringList &args);
// Writes the seed's packages and starts the local store on them in this process, its port written
// into the catalogue's addresses; null (the reason printed) when it cannot. A taken preferred port
// gives a free one; 0 asks for a free one at once.
std::unique_ptr<StoreServer> StartDemoStore(const QString &workspaceDir, HostLogin &login, int preferredPort);
