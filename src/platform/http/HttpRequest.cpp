#include "HttpRequest.h"
#include "CurlGlobal.h"
#include "CurlHandles.h"
#include "platform/error/OrbaError.h"

#include <curl/curl.h>

#include <chrono>

namespace {

const QString Source = QStringLiteral("HttpRequest");

// Per thread, as the host context's application state: a test's observer sees only its own requests.
thread_local HttpRequest::Observer t_observer;

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time neither triggers nor delays a timeout.
qint64 msSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Calls the observer when the scope ends, also when it ends by an error.
struct NotifyAtEnd {
    HttpRequest::Stage stage;
    // This runs in a destructor, possibly while another error is on its way out, so an observer
    // must not throw: that would end the program.
    ~NotifyAtEnd()
    {
        if (t_observer)
            t_observer(stage);
    }
};

[[noreturn]] void fail(const QString &description)
{
    throw OrbaError::Failed(Source, description); // the description says which failure
}

} // namespace

struct HttpRequest::Impl {
    Curl::Easy easy;
    Curl::Multi multi; // declared after easy, so cleaned up first
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Defaults of the platform's request object: no resolve limit, 60 s connect, 30 s send and receive.
    qint32 resolveMs = 0, connectMs = 60000, sendMs = 30000, receiveMs = 30000;
    // Limit for the whole exchange, redirects included; 0 means none.
    qint32 totalMs = 0;
    QByteArray method;
    QByteArray url;
    // Set only by an open() that succeeded; setRequestHeader() and send() refuse to work without
    // it.
    bool opened = false;
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 limit = DefaultResponseLimit;

    qint32 status = 0;
    QString statusText;
    QList<QByteArray> headerLines;
    QByteArray body;
    bool limitReached = false;
    // Time of the last sign of life in either direction. The send and receive limits measure
    // silence from here, not total duration.
    Clock::time_point lastActivity;
    curl_off_t uploaded = 0;

    // Both flags are atomic so that abort() can be called from another thread while send() is
    // blocking.
    std::atomic<bool> sending{false};
    std::atomic<bool> aborted{false};

    void clearAnswer()
    {
        status = 0;
        statusText.clear();
        headerLines.clear();
        body.clear();
        limitReached = false;
    }

    static size_t onHeader(char *data, size_t size, size_t count, void *self)
    {
        auto *d = static_cast<Impl *>(self);
        const size_t n = size * count;
        d->lastActivity = Clock::now();
        // libcurl hands over one whole header line at a time, without a terminating zero, hence
        // the explicit length.
        QByteArray line(data, static_cast<qsizetype>(n));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/")) { // a new answer (after a redirect or a 100): start over
            d->headerLines.clear();
            const QList<QByteArray> parts = line.split(' ');
            d->status = parts.size() > 1 ? parts.at(1).toInt() : 0;
            // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives status
            // 404 and "Not Found". A line without a second space gives an empty text.
            const qsizetype reasonAt = line.indexOf(' ', line.indexOf(' ') + 1);
            d->statusText = reasonAt > 0 ? QString::fromLatin1(line.mid(reasonAt + 1)) : QString();
        } else if (!line.isEmpty()) {
            d->headerLines.append(line);
        }
        return n;
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *d = static_cast<Impl *>(self);
        const size_t n = size * count;
        d->lastActivity = Clock::now();
        // With a limit of 10 and 8 bytes held, a chunk of 5 has room for 2: those are kept and the
        // transfer stops. A chunk of exactly 2 fits and does not set limitReached. A negative
        // limit means no limit.
        const qint64 room = d->limit - d->body.size();
        if (d->limit >= 0 && static_cast<qint64>(n) > room) {
            d->body.append(data, static_cast<qsizetype>(std::max<qint64>(0, room)));
            d->limitReached = true;
            return 0; // ends the transfer; send() treats this as a normal end
        }
        d->body.append(data, static_cast<qsizetype>(n));
        return n;
    }

    // libcurl also calls this when no data moves. Only a changed upload count is activity, and a
    // result other than 0 makes libcurl end the transfer as aborted.
    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
    {
        auto *d = static_cast<Impl *>(self);
        if (ulnow != d->uploaded) {
            d->uploaded = ulnow;
            d->lastActivity = Clock::now();
        }
        return d->aborted ? 1 : 0;
    }

    // How a transfer ended: libcurl's result, and when one of our limits ended it, after how long.
    struct Outcome {
        CURLcode result = CURLE_OK;
        qint64 timedOutAfter = -1;
    };

    // The options of this request; the returned header list must outlive the transfer.
    Curl::List setUp(const QByteArray &body)
    {
        CURL *e = easy.get();
        curl_easy_reset(e);
        Curl::SetCommonOptions(e, url.constData(), errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
        if (resolveMs > 0 && connectMs > 0)
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(resolveMs) + connectMs);

        if (method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            if (method != "POST")
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.constData());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.constData());
        }

        curl_slist *list = nullptr;
        for (const auto &h : std::as_const(headers))
            list = curl_slist_append(list, (h.first + ": " + h.second).constData());
        list = curl_slist_append(list, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        return Curl::List(list);
    }

    // Runs the transfer to its end, an abort or one of the time limits.
    Outcome pump(qint64 bodySize)
    {
        CURL *e = easy.get();
        const Curl::Attached attached(multi.get(), e);
        Outcome outcome;
        bool connected = false;
        const auto started = Clock::now();
        while (!Curl::Perform(multi.get(), outcome.result)) {
            if (aborted) {
                outcome.result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (!connected) {
                // The request is about to go out: on a new connection once it is made, on a reused
                // one at once (its connect time stays 0).
                curl_off_t readyTime = 0;
                curl_easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &readyTime);
                if (readyTime > 0) {
                    connected = true;
                    lastActivity = Clock::now();
                }
            }
            if (totalMs > 0 && msSince(started) > totalMs) {
                outcome.timedOutAfter = msSince(started);
                outcome.result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            if (connected) {
                // While the request body goes out the send limit applies, afterwards the receive limit.
                const qint32 limit = uploaded < static_cast<curl_off_t>(bodySize) ? sendMs : receiveMs;
                if (limit > 0 && msSince(lastActivity) > limit) {
                    outcome.timedOutAfter = msSince(started);
                    outcome.result = CURLE_OPERATION_TIMEDOUT;
                    break;
                }
            }
            Curl::Wait(multi.get(), 10);
        }
        return outcome;
    }

    QString describeFailure(const Outcome &outcome) const
    {
        if (outcome.timedOutAfter >= 0)
            return Curl::TimedOut(outcome.timedOutAfter);
        if (outcome.result == CURLE_ABORTED_BY_CALLBACK)
            return QStringLiteral("请求已中止");
        return Curl::Describe(outcome.result, errorBuffer);
    }
};

HttpRequest::HttpRequest() : d(std::make_unique<Impl>())
{
    CurlGlobal::Init();
    d->easy.reset(curl_easy_init());
    d->multi.reset(curl_multi_init());
}

HttpRequest::~HttpRequest() = default;

// Negative values become 0, which for send and receive switches the limit off.
void HttpRequest::setTimeouts(qint32 resolveMs, qint32 connectMs, qint32 sendMs, qint32 receiveMs)
{
    d->resolveMs = std::max(0, resolveMs);
    d->connectMs = std::max(0, connectMs);
    d->sendMs = std::max(0, sendMs);
    d->receiveMs = std::max(0, receiveMs);
}

void HttpRequest::setTotalTimeout(qint32 ms)
{
    d->totalMs = std::max(0, ms);
}

void HttpRequest::open(const QString &method, const QString &url, bool async)
{
    NotifyAtEnd notify{Stage::Opened};
    d->opened = false;
    d->headers.clear();
    d->clearAnswer();
    if (async)
        throw OrbaError::InvalidProcedureCall(Source, QStringLiteral("asynchronous requests are not supported"));

    const QByteArray address = url.toUtf8();
    CURLU *parsed = curl_url();
    CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, address.constData(), 0);
    QByteArray scheme;
    if (rc == CURLUE_OK) {
        char *s = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &s, 0) == CURLUE_OK) {
            scheme = QByteArray(s).toLower();
            curl_free(s);
        }
    }
    curl_url_cleanup(parsed);
    // The user reads these in the platform's words, as the transfer's own failures.
    if (rc != CURLUE_OK)
        fail(Curl::Describe(CURLE_URL_MALFORMAT, curl_url_strerror(rc)));
    if (scheme != "http" && scheme != "https")
        fail(Curl::Describe(CURLE_UNSUPPORTED_PROTOCOL, ""));

    d->method = method.trimmed().toUpper().toLatin1();
    if (d->method.isEmpty())
        d->method = "GET";
    d->url = address;
    d->opened = true;
}

void HttpRequest::setRequestHeader(const QString &name, const QString &value)
{
    if (!d->opened)
        fail(QStringLiteral("The request is not open"));
    const QByteArray n = name.trimmed().toLatin1();
    const QByteArray v = value.toUtf8();
    // A header must stay one line: nothing from outside may add headers of its own.
    if (n.isEmpty() || n.contains(':') || n.contains('\r') || n.contains('\n') || v.contains('\r') || v.contains('\n'))
        fail(QStringLiteral("Invalid request header"));
    // A repeated name adds another line and does not replace the first. The list survives send(),
    // so a second send() without open() repeats the same headers.
    d->headers.append({n, v});
}

void HttpRequest::send(const QByteArray &body)
{
    NotifyAtEnd notify{Stage::Sent};
    if (!d->opened)
        fail(QStringLiteral("The request is not open"));
    if (!d->easy || !d->multi)
        fail(QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    d->clearAnswer();
    d->aborted = false;
    d->uploaded = 0;

    const Curl::List headers = d->setUp(body);
    d->sending = true;
    const Impl::Outcome outcome = d->pump(body.size());
    d->sending = false;
    if (outcome.result == CURLE_OK || (outcome.result == CURLE_WRITE_ERROR && d->limitReached))
        return;
    fail(d->describeFailure(outcome));
}

void HttpRequest::abort()
{
    d->aborted = true;
    // Outside a transfer the answer is dropped and open() is needed again. During one, send() ends
    // by raising an error and the request stays open.
    if (!d->sending) {
        d->clearAnswer();
        d->opened = false;
    }
}

qint32 HttpRequest::status() const
{
    return d->status;
}

QString HttpRequest::statusText() const
{
    return d->statusText;
}

// Holds the headers of the last answer only, without its status line, since onHeader() starts over
// at each new one.
QString HttpRequest::getAllResponseHeaders() const
{
    QByteArray all;
    for (const QByteArray &line : std::as_const(d->headerLines))
        all += line + "\r\n";
    return QString::fromLatin1(all);
}

QString HttpRequest::getResponseHeader(const QString &name) const
{
    const QByteArray wanted = name.trimmed().toLatin1().toLower();
    for (const QByteArray &line : std::as_const(d->headerLines)) {
        const qsizetype colon = line.indexOf(':');
        // Names match without regard to case and the first match wins: "content-type" finds
        // "Content-Type: text/html" and gives "text/html". A missing header gives a null string.
        if (colon > 0 && line.left(colon).trimmed().toLower() == wanted)
            return QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return QString();
}

QByteArray HttpRequest::responseBody() const
{
    return d->body;
}

QString HttpRequest::responseText() const
{
    return QString::fromUtf8(d->body);
}

// A limit of 0 ends the transfer at the first body byte, still as a success with an empty body.
void HttpRequest::setResponseLimit(qint64 bytes)
{
    d->limit = bytes;
}

void HttpRequest::SetObserver(Observer observer)
{
    t_observer = std::move(observer);
}
