#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

// A blocking HTTP request in the manner of the platform's server-side XMLHTTP object, on libcurl.
// Errors (resolution, connection, time-outs, bad addresses) raise OrbaError with libcurl's own
// description. open() only checks and keeps the address; send() resolves, connects and transfers.
class HttpRequest {
public:
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    // Time-outs in ms: name resolution, connect, send (the request going out) and receive (the
    // longest wait for the next piece of the answer). Resolution and connect share one limit,
    // their sum, because libcurl counts them together. 0 means no limit.
    void setTimeouts(qint32 resolveMs, qint32 connectMs, qint32 sendMs, qint32 receiveMs);
    // A limit on the whole of send(), on top of the four above; 0 (the default) means none.
    void setTotalTimeout(qint32 ms);
    void open(const QString &method, const QString &url, bool async = false);
    void setRequestHeader(const QString &name, const QString &value);
    void send(const QByteArray &body = QByteArray());
    void abort(); // ends a send in progress (from any thread) and forgets the answer

    qint32 status() const;
    QString statusText() const;
    QString getAllResponseHeaders() const; // "Name: value" lines of the final answer, CRLF-separated
    QString getResponseHeader(const QString &name) const; // first value, "" when absent
    QByteArray responseBody() const;
    QString responseText() const; // the body as UTF-8

    // At most this many body bytes are read; the answer then ends quietly (a probe that needs only
    // the headers must not read a large body whole). Default DefaultResponseLimit.
    void setResponseLimit(qint64 bytes);
    static constexpr qint64 DefaultResponseLimit = 1024 * 1024;

    // Called at the end of open() and of send() (also when send fails): lets tests advance a
    // manual tick source as if the call had taken that long.
    enum class Stage { Opened, Sent };
    using Observer = std::function<void(Stage)>;
    static void SetObserver(Observer observer); // empty removes it

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace Http {
// Removes an address from the platform's URL cache. We keep no cache, so there is nothing to do.
inline void DeleteUrlCacheEntry(const QString &) {}
} // namespace Http
