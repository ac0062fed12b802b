#include "StoreServer.h"
#include "StoreRanges.h"
#include "StorePageRoutes.h"
#include "StorePages.h"
#include "HeadDeadlineServer.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t ChunkSize = 256 * 1024;
// Enough workers and a backlog for hundreds of connections at once; slow clients cannot hold a
// worker past the head deadline.
constexpr int ServerThreads = 256;
constexpr int ListenBacklog = 1024;
constexpr int HeadDeadlineMs = 10000;

// Sleeps up to ms, in short steps, unless the server is stopping.
void nap(const std::atomic<bool> &stopping, int ms)
{
    for (int waited = 0; waited < ms && !stopping; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A package name is one plain path segment: nothing from outside may leave the packages folder.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

} // namespace

struct StoreServer::Impl {
    QString packagesDir;
    QString host;
    std::atomic<bool> stopping{false};
    std::atomic<int> headDeadlineMs{HeadDeadlineMs};
    HeadDeadlineServer server{stopping, headDeadlineMs};
    int listenSocket = -1;
    std::thread thread;
    int port = -1;
    // Routes stay registered across Stop(), so a later Start() must not add them again.
    bool routed = false;

    std::atomic<int> slowBody{0};
    // Counted from the start of the response body, not of the file: with 100 and a range from
    // 1000, bytes 1000-1099 go out.
    std::atomic<qint64> dropAfter{-1};
    std::atomic<bool> noRangeHeaders{false};
    std::atomic<bool> errorPage200{false};
    std::atomic<bool> stall{false};
    std::atomic<bool> ignoreRanges{false};

    mutable QMutex callsLock;
    QList<Call> calls;
    QList<Call> pageRequests;

    void record(const httplib::Request &req) { record(req, calls); }
    void record(const httplib::Request &req, QList<Call> &list)
    {
        const auto q = req.target.find('?');
        Call c{fromStd(req.path), q == std::string::npos ? QString() : fromStd(req.target.substr(q + 1)),
               fromStd(req.body)};
        QMutexLocker lock(&callsLock);
        list.append(c);
    }

    void servePackage(const httplib::Request &req, httplib::Response &res);
    void routes();
};

// The order of the checks matters: a stall comes before everything, and the error page replaces
// the answer even for a package that does not exist.
void StoreServer::Impl::servePackage(const httplib::Request &req, httplib::Response &res)
{
    // We answer ranges ourselves, so the library must not apply them a second time.
    const_cast<httplib::Request &>(req).ranges.clear();

    // Ends when the switch is turned off, the server stops or about 120 seconds pass; in the first
    // and last case the request is then answered normally.
    for (int waited = 0; stall && !stopping && waited < 120000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopping)
        return;

    if (errorPage200) {
        res.status = 200;
        res.set_content(StorePages::ErrorPage().toStdString(), "text/html; charset=utf-8");
        return;
    }

    // The route's "(.+)" also matches slashes, so the name is checked here, before isFile() looks
    // at the disk.
    const QString name = fromStd(req.matches[1]);
    const QString path = QDir(packagesDir).filePath(name);
    const QFileInfo info(path);
    if (!isPlainFileName(name) || !info.isFile()) {
        res.status = 404;
        res.set_content(StorePages::NotFoundPage().toStdString(), "text/html; charset=utf-8");
        return;
    }

    const qint64 size = info.size();
    qint64 first = 0;
    qint64 length = size;
    if (noRangeHeaders) {
        res.status = 200;
    } else if (ignoreRanges) {
        // Promises ranges yet sends everything, so a client that resumes has to notice the 200
        // instead of a 206.
        res.status = 200;
        res.set_header("Accept-Ranges", "bytes");
    } else {
        const StoreRanges::Range r = StoreRanges::Parse(fromStd(req.get_header_value("Range")), size);
        if (r.kind == StoreRanges::Range::Unsatisfiable) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return;
        }
        if (r.kind == StoreRanges::Range::Partial) {
            res.status = 206;
            first = r.first;
            // Both ends are inclusive: 0-99 is 100 bytes.
            length = r.last - r.first + 1;
            res.set_header("Content-Range", StoreRanges::ContentRange(r, size).toStdString());
        } else {
            res.status = 200;
            res.set_header("Accept-Ranges", "bytes");
        }
    }

    // The descriptor belongs to this response: the release callback at the end closes it whether
    // the transfer succeeded or not.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        res.status = 404;
        res.set_content(StorePages::NotFoundPage().toStdString(), "text/html; charset=utf-8");
        return;
    }
    // Shared, because the provider is stored in a copyable function object and its copies should
    // use one buffer.
    auto buffer = std::make_shared<std::vector<char>>(ChunkSize);
    // The library calls the provider with a growing body offset until length bytes are written;
    // returning false abandons the response.
    res.set_content_provider(
        static_cast<size_t>(length), "application/octet-stream",
        [this, fd, first, buffer](size_t offset, size_t remaining, httplib::DataSink &sink) {
            if (stopping)
                return false;
            size_t chunk = std::min(remaining, ChunkSize);
            // Read once, so the test and the subtraction use the same value if the switch changes
            // meanwhile. With 300000 and full reads, the pieces are 262144 and 37856 bytes, and
            // the third call gives up.
            const qint64 drop = dropAfter;
            if (drop >= 0) {
                if (static_cast<qint64>(offset) >= drop)
                    return false; // closes the connection mid-body
                chunk = std::min(chunk, static_cast<size_t>(drop - static_cast<qint64>(offset)));
            }
            const int slow = slowBody;
            if (slow > 0) {
                // One tenth of the rate every 100 ms: 50000 sends 5000 bytes a step. The minimum
                // of 1 keeps rates below 10 moving.
                chunk = std::min(chunk, static_cast<size_t>(std::max(1, slow / 10)));
                nap(stopping, 100);
                if (stopping)
                    return false;
            }
            // pread() takes its own position, the range start plus the body offset. A short read
            // is fine, since the next call continues from what was written.
            const ssize_t n = ::pread(fd, buffer->data(), chunk, static_cast<off_t>(first + offset));
            if (n <= 0)
                return false;
            return sink.write(buffer->data(), static_cast<size_t>(n));
        },
        [fd](bool) { ::close(fd); });
}

void StoreServer::Impl::routes()
{
    server.Get("/packages/(.+)", [this](const httplib::Request &req, httplib::Response &res) {
        servePackage(req, res);
    });

    auto api = [this](const std::string &path, std::function<std::string()> answer) {
        auto handler = [this, answer](const httplib::Request &req, httplib::Response &res) {
            record(req);
            res.set_content(answer(), "text/plain; charset=utf-8");
        };
        server.Get(path, handler);
        server.Post(path, handler);
    };
    api("/api/domain", [this] { return QStringLiteral("http://%1:%2").arg(host).arg(port).toStdString(); });
    api("/api/ping", [] { return std::string("OK"); });
    api("/api/sales", [] { return std::string("OK"); });
    api("/api/assistant/login", [] { return std::string("OK"); });

    const auto recordPage = [this](const httplib::Request &req) { record(req, pageRequests); };
    AddPageRoutes(server, packagesDir, recordPage);
    AddUnknownPathRoute(server, recordPage);
}

StoreServer::StoreServer(QString packagesDir) : d(std::make_unique<Impl>())
{
    d->packagesDir = std::move(packagesDir);
}

// Destroying a thread that is still joinable would terminate the process, so the loop is ended
// first.
StoreServer::~StoreServer()
{
    Stop();
}

int StoreServer::Start(const QString &host, int port)
{
    if (d->thread.joinable())
        return d->port;
    d->stopping = false;
    d->host = host;
    d->server.new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
    // One request per connection: nothing lingers in keep-alive waits when the server stops.
    d->server.set_keep_alive_max_count(1);
    // Address reuse only: a second server must not share a port that one already holds.
    d->server.set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        d->listenSocket = sock;
    });
    if (!d->routed)
        d->routes();
    d->routed = true;
    const std::string h = host.toStdString();
    const int bound = port == 0 ? d->server.bind_to_any_port(h) : (d->server.bind_to_port(h, port) ? port : -1);
    if (bound <= 0)
        return d->port = -1;
    d->port = bound;
    // The library listens with a backlog of 5; listening again only widens it.
    if (d->listenSocket >= 0)
        ::listen(d->listenSocket, ListenBacklog);
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Stop() must find the accept loop running, or it would have nothing to end.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void StoreServer::Stop()
{
    // Must come before the join: the accept loop waits for its workers, and a stalled one would
    // otherwise hold it for up to two minutes.
    d->stopping = true;
    if (d->thread.joinable()) {
        d->server.stop();
        d->thread.join();
    }
}

// Stop() does not reset this, so it still gives the last bound port afterwards.
int StoreServer::Port() const
{
    return d->port;
}

QString StoreServer::BaseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(d->host.isEmpty() ? QStringLiteral("127.0.0.1") : d->host).arg(d->port);
}

QString StoreServer::PackageUrl(const QString &fileName) const
{
    return BaseUrl() + QStringLiteral("/packages/") + fileName;
}

void StoreServer::SetSlowBody(int bytesPerSecond) { d->slowBody = std::max(0, bytesPerSecond); }
void StoreServer::SetDropAfter(qint64 bytes) { d->dropAfter = bytes < 0 ? -1 : bytes; }
void StoreServer::SetNoRangeHeaders(bool on) { d->noRangeHeaders = on; }
void StoreServer::SetErrorPage200(bool on) { d->errorPage200 = on; }
void StoreServer::SetStall(bool on) { d->stall = on; }
void StoreServer::SetIgnoreRanges(bool on) { d->ignoreRanges = on; }
void StoreServer::SetHeadDeadline(int ms) { d->headDeadlineMs = ms > 0 ? ms : HeadDeadlineMs; }

QList<StoreServer::Call> StoreServer::Calls() const
{
    // Workers may be appending, so the copy is taken under the lock.
    QMutexLocker lock(&d->callsLock);
    return d->calls;
}

QList<StoreServer::Call> StoreServer::PageRequests() const
{
    QMutexLocker lock(&d->callsLock);
    return d->pageRequests;
}
