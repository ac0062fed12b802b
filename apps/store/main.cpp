// orba-store [--dir PACKAGES] [--port N]: the local online service on 127.0.0.1.
#include "StoreServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char **argv)
{
    // Block the stop signals before any thread starts, then wait for one of them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so the signals stay pending until sigwait() takes them.
    // Unblocked, their default action would end the process before Stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orba-store"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local online service: app packages, pages and API."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dir"), QStringLiteral("Folder of the packages served."), QStringLiteral("PACKAGES"),
                      QDir::currentPath()});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."), QStringLiteral("N"),
                      QStringLiteral("0")});
    // Exits by itself after --help or an unknown option.
    parser.process(app);

    bool ok = false;
    const int port = parser.value(QStringLiteral("port")).toInt(&ok);
    // Text such as "80a" clears ok. Bad usage returns 2, a failed bind returns 1.
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "orba-store: bad port\n");
        return 2;
    }
    StoreServer server(QDir(parser.value(QStringLiteral("dir"))).absolutePath());
    if (server.Start(QStringLiteral("127.0.0.1"), port) < 0) {
        std::fprintf(stderr, "orba-store: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // bench_download waits for this exact prefix and takes the rest of the line as the base URL.
    std::printf("orba-store listening on %s\n", server.BaseUrl().toUtf8().constData());
    // A piped stdout is block-buffered, so without the flush a parent process would not see the
    // line.
    std::fflush(stdout);

    int sig = 0;
    // No Qt event loop runs; the main thread just sleeps here.
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}
