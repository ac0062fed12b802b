// libFuzzer entry: the store server's own reading of request heads, on any bytes a client sends
// before it stops sending.
#include <httplib.h>
// The connection handler is the server's private override; the harness calls it straight.
#define private public
#include "store/HeadDeadlineServer.h"
#undef private
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Harness : HeadDeadlineServer {
    using HeadDeadlineServer::HeadDeadlineServer;
    // Looks as if listening, so the handler serves the connection.
    void pretendListening() { svr_sock_ = 0; }
};

Harness &server()
{
    static std::atomic<bool> stopping{false};
    static std::atomic<int> deadlineMs{2000};
    static Harness *s = [] {
        auto *srv = new Harness(stopping, deadlineMs);
        srv->Get("/x", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("0123456789abcdef", "application/octet-stream");
        });
        srv->Post("/x", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.body, "text/plain");
        });
        srv->set_read_timeout(1, 0);
        srv->set_write_timeout(1, 0);
        srv->set_keep_alive_max_count(3);
        srv->set_keep_alive_timeout(1);
        srv->pretendListening();
        return srv;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 100000)
        return 0;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    int buf = 1 << 20;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::send(fds[0], data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::shutdown(fds[0], SHUT_WR);
    server().process_and_close_socket(fds[1]);
    char sink[4096];
    static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
    for (ssize_t n; (n = ::recv(fds[0], sink, sizeof sink, MSG_DONTWAIT)) > 0;)
        if (show)
            std::fwrite(sink, 1, size_t(n), stdout);
    ::close(fds[0]);
    return 0;
}
