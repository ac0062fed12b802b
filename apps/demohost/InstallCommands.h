#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class HostLogin;
class StoreServer;

// Runs one command of the demo host on a made workspace ("add APPID", "refresh-default",
// "refresh-integrated"); returns the process exit code.
int RunInstallCommand(const QString &workspaceDir, const QStringList &args);
// Writes the seed's packages and starts the local store on them in this process, on the workspace's
// port (DemoWorkspace::storePort). Null when it cannot, with what to tell the user in *problem (its
// first line what happened, the others what to do); the workspace's rows are left as they are.
std::unique_ptr<StoreServer> StartDemoStore(const QString &workspaceDir, HostLogin &login, quint16 port,
                                            QString *problem);
