#include "HeadDeadlineServer.h"
#include <chrono>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t HeadMaxBytes = 8192; // the longest head the HTTP library takes

// Waits until the whole request head has arrived, without taking it from the socket, for at most
// deadlineMs in all. False when the time is up, the client left or the server stops.
bool headArrives(int sock, int deadlineMs, const std::atomic<bool> &stopping)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    std::vector<char> buf(HeadMaxBytes);
    bool arrived = false;
    for (;;) {
        const ssize_t n = ::recv(sock, buf.data(), buf.size(), MSG_PEEK | MSG_DONTWAIT);
        if (n == 0)
            break;
        if (n > 0) {
            const std::string_view seen(buf.data(), size_t(n));
            if (seen.find("\r\n\r\n") != std::string_view::npos || seen.find("\n\n") != std::string_view::npos
                || size_t(n) == buf.size()) {
                arrived = true; // a head too long is the library's to refuse
                break;
            }
            // Wake only when more than what was seen has come.
            const int low = int(n) + 1;
            ::setsockopt(sock, SOL_SOCKET, SO_RCVLOWAT, &low, sizeof low);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stopping)
            break;
        pollfd p{sock, POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(left.count(), 100)));
    }
    const int one = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof one);
    return arrived;
}

} // namespace

bool HeadDeadlineServer::process_and_close_socket(socket_t sock)
{
    if (!headArrives(sock, m_deadlineMs, m_stopping)) {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return false;
    }
    // The library's own handling of the connection, private in cpp-httplib 0.11: this file alone is
    // built without access checks (CMakeLists.txt).
    return httplib::Server::process_and_close_socket(sock);
}
