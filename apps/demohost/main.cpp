// orba-host: the demo host. "orba-host --demo [--dir DIR] [--product CODE] [COMMAND ARGS...]"
// makes (or reuses) a demo workspace and then runs the command, if any.
#include "InstallCommands.h"
#include "demohost/demo/DemoWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

void out(FILE *stream, const QString &line)
{
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
}

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        out(stderr, QStringLiteral("orba-host: ") + problem);
    out(stderr, QStringLiteral("usage: orba-host --demo [--dir DIR] [--product CODE] [add APPID | refresh-default | refresh-integrated]"));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display needed for the workspace and the commands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Web views need the shared GL contexts set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbadedizuv-demo"));

    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() != QLatin1String("--demo"))
        return usage(args.isEmpty() ? QString() : QStringLiteral("unknown argument ") + args.first());
    args.removeFirst();

    QString dir = DemoWorkspace::DefaultDir();
    QString product;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if ((option == QLatin1String("--dir") || option == QLatin1String("--product")) && !args.isEmpty()) {
            (option == QLatin1String("--dir") ? dir : product) = args.takeFirst();
        } else {
            return usage(QStringLiteral("unknown or incomplete option ") + option);
        }
    }

    DemoWorkspace workspace(dir);
    QStringList report;
    QString error;
    const bool made = workspace.Make(product, &report, &error);
    out(stdout, QStringLiteral("demo workspace: ") + QDir::toNativeSeparators(workspace.dir()));
    for (const QString &line : report)
        out(stdout, QStringLiteral("  ") + line);
    if (!made) {
        out(stderr, QStringLiteral("orba-host: ") + error);
        return 1;
    }
    workspace.ApplyEnvironment();
    out(stdout, QStringLiteral("ORBA_REGISTRY=") + QString::fromLocal8Bit(qgetenv("ORBA_REGISTRY")));
    std::fflush(stdout);

    if (args.isEmpty())
        return 0;
    return RunInstallCommand(workspace.dir(), args);
}
