#include "StoreFixture.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// The server is built from the folder's path, so m_dir must stay declared before m_server. Start
// signals failure with zero or less.
StoreFixture::StoreFixture() : m_server(m_dir.path())
{
    if (!m_dir.isValid() || m_server.Start() <= 0)
        throw std::runtime_error("the store server did not start");
}

StoreFixture::~StoreFixture()
{
    // Stops the server while its folder still exists; the members go afterwards.
    m_server.Stop();
}

QString StoreFixture::AddPackage(const QString &fileName, const QByteArray &content)
{
    QFile f(m_dir.filePath(fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write a package");
    return Url(fileName);
}

QString StoreFixture::AddPackage(const QString &fileName, qint64 size)
{
    QFile f(m_dir.filePath(fileName));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write a package");
    constexpr qint64 Chunk = 1 << 20;
    for (qint64 at = 0; at < size; at += Chunk) {
        // The last part may be shorter: 2621440 bytes go out as 1048576, 1048576 and 524288. Size
        // 0 leaves an empty file.
        const QByteArray part = PackageBytes(at, std::min(Chunk, size - at));
        if (f.write(part) != part.size())
            throw std::runtime_error("cannot write a package");
    }
    return Url(fileName);
}

QByteArray StoreFixture::PackageBytes(qint64 offset, qint64 length)
{
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i) {
        const quint64 at = static_cast<quint64>(offset + i);
        // The second term changes every 256 bytes, so blocks differ: byte 0 is 0, byte 1 is 131,
        // byte 256 is 7.
        bytes[static_cast<qsizetype>(i)] = static_cast<char>((at * 131 + (at >> 8) * 7) & 0xff);
    }
    return bytes;
}

int StoreFixture::ClosedLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which one it took.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (s >= 0)
            ::close(s);
        throw std::runtime_error("no loopback port");
    }
    ::close(s); // bound but never listening: nothing answers there
    return ntohs(addr.sin_port);
}
