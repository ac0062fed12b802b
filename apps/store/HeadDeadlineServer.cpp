#include "HeadDeadlineServer.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Far above any real request head; a client sending more is dropped rather than buffered.
constexpr size_t HeadMaxBytes = 64 * 1024;
constexpr size_t ReadChunk = 4096;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsLower(std::string_view text, std::string_view lowerCase)
{
    return text.size() == lowerCase.size()
        && std::equal(text.begin(), text.end(), lowerCase.begin(), [](char a, char b) { return lower(a) == b; });
}

// One header line of a head, with its line end, as the library is to see it; false: leave it out.
// Range units are not case-sensitive, but the library reads only "bytes" written so.
bool passHeaderLine(std::string &line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !equalsLower(std::string_view(line).substr(0, colon), "range"))
        return true;
    size_t unit = colon + 1;
    while (unit < line.size() && (line[unit] == ' ' || line[unit] == '\t'))
        ++unit;
    const size_t unitEnd = line.find('=', unit);
    if (unitEnd == std::string::npos || !equalsLower(std::string_view(line).substr(unit, unitEnd - unit), "bytes"))
        return false;
    std::transform(line.begin() + long(unit), line.begin() + long(unitEnd), line.begin() + long(unit), lower);
    return true;
}

// A connection as the library reads and writes it, with each request head taken whole first.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int sock, int readTimeoutMs, int writeTimeoutMs)
        : m_sock(sock), m_readTimeoutMs(readTimeoutMs), m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    // Takes the next request head from the client in full by `end` and keeps it, mended, for the
    // library to read. False when the time is up, the head is too long, the client left or the
    // server stops.
    bool takeHead(Clock::time_point end, const std::atomic<bool> &stopping)
    {
        std::string raw = m_buf.substr(m_pos);
        m_buf.clear();
        m_pos = 0;
        std::string head;
        size_t lineStart = 0;
        for (;;) {
            // The library reads lines up to '\n'; the first is the request line, and the head ends
            // at the first empty line after it.
            for (size_t nl; (nl = raw.find('\n', lineStart)) != std::string::npos;) {
                std::string line = raw.substr(lineStart, nl + 1 - lineStart);
                lineStart = nl + 1;
                if (head.empty()) {
                    head = line;
                } else if (line == "\r\n") {
                    m_buf = head + line + raw.substr(lineStart);
                    return true;
                } else if (passHeaderLine(line)) {
                    head += line;
                }
            }
            if (raw.size() >= HeadMaxBytes)
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || stopping)
                return false;
            if (!waitFor(POLLIN, int(std::min<long long>(left, 100))))
                continue;
            char chunk[ReadChunk];
            const ssize_t n = ::recv(m_sock, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return false;
            if (n > 0)
                raw.append(chunk, size_t(n));
        }
    }

    // Whether more comes from the client within ms.
    bool hasInput(int ms) const { return m_pos < m_buf.size() || waitFor(POLLIN, ms); }

    bool is_readable() const override { return hasInput(m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_pos >= m_buf.size()) {
            m_buf.clear();
            m_pos = 0;
            if (!waitFor(POLLIN, m_readTimeoutMs))
                return -1;
            if (size >= ReadChunk)
                return receive(ptr, size);
            // The library reads its lines a byte at a time.
            m_buf.resize(ReadChunk);
            const ssize_t n = receive(m_buf.data(), ReadChunk);
            m_buf.resize(n > 0 ? size_t(n) : 0);
            if (n <= 0)
                return n;
        }
        const size_t n = std::min(size, m_buf.size() - m_pos);
        std::memcpy(ptr, m_buf.data() + m_pos, n);
        m_pos += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        do
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { address(false, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { address(true, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    bool waitFor(short events, int ms) const
    {
        pollfd p{m_sock, events, 0};
        int r;
        do
            r = ::poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        return r > 0;
    }

    ssize_t receive(char *ptr, size_t size)
    {
        ssize_t n;
        do
            n = ::recv(m_sock, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void address(bool local, std::string &ip, int &port) const
    {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        auto *sa = reinterpret_cast<sockaddr *>(&a);
        if ((local ? ::getsockname(m_sock, sa, &len) : ::getpeername(m_sock, sa, &len)) != 0)
            return;
        char host[NI_MAXHOST];
        if (::getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
            ip = host;
        if (a.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<sockaddr_in *>(&a)->sin_port);
        else if (a.ss_family == AF_INET6)
            port = ntohs(reinterpret_cast<sockaddr_in6 *>(&a)->sin6_port);
    }

    int m_sock;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    std::string m_buf; // taken from the client, not yet read by the library
    size_t m_pos = 0;
};

int milliseconds(time_t sec, time_t usec)
{
    return int(sec * 1000 + usec / 1000);
}

} // namespace

bool HeadDeadlineServer::process_and_close_socket(socket_t sock)
{
    ConnectionStream strm(sock, milliseconds(read_timeout_sec_, read_timeout_usec_),
                          milliseconds(write_timeout_sec_, write_timeout_usec_));
    bool ret = false;
    for (size_t count = keep_alive_max_count_; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
        // A later request on a kept connection has the keep-alive time to begin.
        if (count != keep_alive_max_count_ && !strm.hasInput(milliseconds(keep_alive_timeout_sec_, 0)))
            break;
        const auto end = Clock::now() + std::chrono::milliseconds(m_deadlineMs.load());
        if (!strm.takeHead(end, m_stopping)) {
            ret = false;
            break;
        }
        bool closed = false;
        ret = process_request(strm, count == 1, closed, nullptr);
        if (!ret || closed)
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ret;
}
