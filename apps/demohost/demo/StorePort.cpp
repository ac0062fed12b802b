/*
 * Settles which loopback port a new workspace's store gets, and words the message for a start that
 * cannot use its recorded port. The search for a free port and the trial both go through Listen,
 * which binds, listens, notes the port and closes again, so the port is not held afterwards and
 * the result describes that moment only.
 */
#include "StorePort.h"
#include "demohost/db/DemoStore.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Listens on 127.0.0.1:port with the store's own socket options, notes the bound port and closes.
int Listen(quint16 port, quint16 *bound)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return errno;
    // Lets the trial bind while old connections of a stopped store linger in TIME_WAIT; a port
    // with a live listener still gives EADDRINUSE.
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    int error = 0;
    // With port 0 the system picks one at bind(), so getsockname() is needed to learn it. errno is
    // saved before close() can change it.
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(s, 1) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        error = errno;
    else if (bound)
        *bound = ntohs(addr.sin_port);
    ::close(s);
    return error;
}

} // namespace

namespace StorePort {

std::optional<quint16> ForNewWorkspace(QString *error)
{
    const QString asked = qEnvironmentVariable(kVariable).trimmed();
    if (asked.isEmpty())
        return DemoStore::kDefaultPort;
    bool number = false;
    const uint port = asked.toUInt(&number);
    // Text such as "-1" or "abc" fails the conversion; "70000" converts but is caught by the range
    // test, before the cast to 16 bits could turn it into 4464.
    if (!number || port > 65535) {
        if (error)
            *error = QStringLiteral("%1=%2 names no port: give one from 1 to 65535, or 0 for a free one")
                         .arg(QLatin1String(kVariable), asked);
        return std::nullopt;
    }
    if (port != 0)
        return quint16(port);
    quint16 free = 0;
    if (const int e = Listen(0, &free); e != 0 || free == 0) {
        if (error)
            *error = QStringLiteral("no free port on 127.0.0.1 for the local store: ")
                + QString::fromLocal8Bit(std::strerror(e));
        return std::nullopt;
    }
    return free;
}

int TrialListen(quint16 port)
{
    return Listen(port, nullptr);
}

QString CannotListenText(quint16 port, int trialError)
{
    const QString where = QStringLiteral("127.0.0.1:%1").arg(port);
    // A trialError of 0 means the trial could bind the port although the store did not, so there
    // is no system text to show.
    const QString what = trialError == EADDRINUSE
        ? QStringLiteral("the local store cannot start: port %1 of 127.0.0.1 is held by another program "
                         "(another orba-host on this workspace, perhaps)")
              .arg(port)
        : QStringLiteral("the local store cannot listen on %1: %2")
              .arg(where, trialError ? QString::fromLocal8Bit(std::strerror(trialError))
                                     : QStringLiteral("the port could not be bound"));
    return what + QLatin1Char('\n')
        + QStringLiteral("This workspace keeps port %1: its catalogue and desk items name it, so nothing in them "
                         "was changed.\n"
                         "Free the port (\"ss -ltnp 'sport = :%1'\" shows which program holds it) and start again,\n"
                         "or make a fresh workspace on another port: %2=<port> orba-host --demo --dir <new folder> "
                         "(0 takes a free port).")
              .arg(port)
              .arg(QLatin1String(kVariable));
}

} // namespace StorePort
