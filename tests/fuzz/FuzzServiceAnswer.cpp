// libFuzzer entry: the online service's answers, as raw HTTP bytes from a server on 127.0.0.1
// that sends them whatever was asked, then closes.
#include "platform/onlineservice/HttpTalvoApi.h"
#include <QString>
#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Guards g_answer, which the fuzzing thread replaces while the server thread may be copying it.
std::mutex g_lock;
std::string g_answer;

// The request is read up to its empty line, so that closing does not reset the connection
// before the client has it.
void serve(int listener)
{
    for (;;) {
        const int c = ::accept(listener, nullptr, nullptr);
        // A failed accept is simply tried again; the loop has no exit, which is why its thread is
        // detached.
        if (c < 0)
            continue;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, size_t(n));
        }
        std::string answer;
        {
            // Copied under the lock and sent without it, so a slow client cannot hold up the next
            // input.
            std::lock_guard<std::mutex> l(g_lock);
            answer = g_answer;
        }
        for (size_t done = 0; done < answer.size();) {
            // One send may take only part of the answer, hence the loop. MSG_NOSIGNAL turns a
            // client that has already hung up into an error return instead of a SIGPIPE that would
            // end the process.
            const ssize_t n = ::send(c, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }
}

QString domain()
{
    // Runs once per process. The port is left at zero for the system to choose, and getsockname
    // reads it back for the address. Listening starts before the thread does, so an early
    // connection waits in the queue.
    static const QString d = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 16) != 0
            || ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            __builtin_trap();
        std::thread(serve, s).detach();
        return QStringLiteral("http://127.0.0.1:%1").arg(ntohs(a.sin_port));
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    {
        std::lock_guard<std::mutex> l(g_lock);
        g_answer.assign(reinterpret_cast<const char *>(data), size);
    }
    HttpTalvoApi api(domain());
    // The low bit of the length picks the flag: 5 bytes give true, 4 give false.
    bool flag = (size & 1) != 0;
    // A std::exception is an accepted way to turn down a bad answer; a domain that is returned
    // must not be blank.
    try {
        const QString d = api.GetDomain(flag);
        if (d.trimmed().isEmpty())
            __builtin_trap();
    } catch (const std::exception &) {
    }
    // Has its own try block, so a throw from GetDomain does not skip this call.
    try {
        qint32 timeout = 2000;
        (void)api.CheckDNSEx(timeout, flag);
    } catch (const std::exception &) {
    }
    return 0;
}
