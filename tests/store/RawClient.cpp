#include "RawClient.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RawClient {

int ConnectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        return s;
    if (s >= 0)
        ::close(s);
    return -1;
}

bool SendText(int s, const std::string &text)
{
    return ::send(s, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

bool ReadAnswer(int s, std::string &got)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < BoundMs) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            return true;
        got.append(buf, size_t(n));
    }
    return false;
}

std::string Ask(int port, const std::string &request)
{
    const int s = ConnectTo(port);
    std::string got;
    if (s >= 0 && SendText(s, request))
        ReadAnswer(s, got);
    if (s >= 0)
        ::close(s);
    return got;
}

} // namespace RawClient
