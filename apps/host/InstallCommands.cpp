#include "InstallCommands.h"

#include <cstdio>

int RunInstallCommand(const QString &, const QStringList &args)
{
    std::fprintf(stderr, "orba-host: %s: not available yet\n", qPrintable(args.value(0)));
    return 2;
}
