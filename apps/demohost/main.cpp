// orba-host: the demo host. "orba-host --demo [--dir DIR] [--product CODE] [COMMAND ARGS...]"
// makes (or reuses) a demo workspace and then runs the command ("workspace" only makes it); without
// one it opens the host window, and "tour OUTDIR" drives that window as a person would.
#include "InstallCommands.h"
#include "demohost/demo/DemoWorkspace.h"
#include "window/DemoTour.h"
#include "window/HostWindow.h"

#include "platform/picture/SongFont.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

void out(FILE *stream, const QString &line)
{
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
}

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        out(stderr, QStringLiteral("orba-host: ") + problem);
    out(stderr, QStringLiteral("usage: orba-host --demo [--dir DIR] [--product CODE] [workspace | add APPID | refresh-default | "
                               "refresh-integrated | tour OUTDIR [LASTSTEP]]"));
    return 2;
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The window and the tour need a display; the headless commands run on any machine.
bool WantsWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--dir" || a == "--product") {
            if (++i >= argc)
                return false; // a usage error, told without a display
            continue;
        }
        if (a == "--demo")
            continue;
        return a == "tour";
    }
    // No command: the window.
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool window = WantsWindow(argc, argv);
    if (window && !HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        out(stderr, QStringLiteral("orba-host: no display (DISPLAY is not set); the window needs one, "
                                   "for example: xvfb-run -a orba-host --demo tour OUTDIR"));
        return 3;
    }
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The page browser's web engine refuses its sandbox for root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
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

    if (args.value(0) == QLatin1String("workspace"))
        return args.size() == 1 ? 0 : usage(QStringLiteral("workspace takes no arguments"));
    if (args.isEmpty() || args.first() == QLatin1String("tour")) {
        QApplication::setFont(SongFont(10.5));
        HostWindow host(workspace);
        if (args.isEmpty()) {
            host.show();
            return QApplication::exec();
        }
        bool numeric = true;
        const int lastStep = args.size() == 3 ? args.at(2).toInt(&numeric) : 0;
        if ((args.size() != 2 && args.size() != 3) || !numeric || lastStep < 0)
            return usage(QStringLiteral("tour takes a folder for its screenshots and, optionally, the last step to run"));
        return RunDemoTour(host, args.at(1), lastStep);
    }
    return RunInstallCommand(workspace.dir(), args);
}
