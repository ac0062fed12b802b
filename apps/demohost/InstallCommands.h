#pragma once
#include <QString>
#include <QStringList>

// Runs one command of the demo host on a made workspace ("add APPID", "refresh-default",
// "refresh-integrated"); returns the process exit code.
int RunInstallCommand(const QString &workspaceDir, const QStringList &args);
