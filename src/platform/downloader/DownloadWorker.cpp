/*
 * Moves one file from an address to disk on a worker thread. Run stores its arguments and starts
 * work(), which opens and locks the partial file, points libcurl at a Sink and lets pump drive the
 * transfer; describeFailure then turns what happened into one error text, empty for success. The
 * two threads meet in m_cancel and in m_multi, the latter under m_multiLock. Nothing here clears
 * m_cancel, so a cancelled object cannot serve another run.
 */
#include "DownloadWorker.h"
#include "platform/http/CurlGlobal.h"
#include "platform/http/CurlHandles.h"

#include <QFile>

#include <curl/curl.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long ReceiveBufferBytes = 1024 * 1024;
constexpr size_t FileBufferBytes = 4 * 1024 * 1024;
// With the default idle limit of 30000 ms this limit ends a stuck connect first; with an idle
// limit of 5000 ms, pump gives up before it.
constexpr long ConnectTimeoutMs = 15000;
constexpr int PollMs = 20;

qint64 msSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// What the write callback shares with pump and work(); used on the worker thread alone, except for
// the flag behind cancel.
struct Sink {
    FILE *file = nullptr;
    bool writeFailed = false;
    int writeError = 0;
    std::atomic<bool> *cancel = nullptr;
    // Starts at construction, so time spent connecting counts as idle too; afterwards only body
    // data moves it.
    Clock::time_point lastActivity = Clock::now();

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *s = static_cast<Sink *>(self);
        const size_t n = size * count;
        s->lastActivity = Clock::now();
        // Returning fewer bytes than were offered makes libcurl abort the transfer with a write
        // error.
        if (*s->cancel)
            return 0;
        if (std::fwrite(data, 1, n, s->file) != n) {
            s->writeFailed = true;
            // Taken at once, since later library calls may overwrite errno before describeFailure
            // needs it.
            s->writeError = errno;
            return 0;
        }
        return n;
    }
};

} // namespace

DownloadWorker::~DownloadWorker()
{
    // Cancel comes first so that Join does not wait for the whole transfer; destroying a
    // std::thread that is still joinable would terminate the program.
    Cancel();
    Join();
}

void DownloadWorker::Run(const QString &url, const QString &savePath, qint32 idleTimeoutMs, Events events)
{
    m_url = url;
    m_savePath = savePath;
    m_idleTimeoutMs = idleTimeoutMs;
    m_events = std::move(events);
    // Started last: work() reads the members above without a lock. Assigning over a thread not yet
    // joined would terminate the program.
    m_thread = std::thread([this] { work(); });
}

void DownloadWorker::Cancel()
{
    // Set before the lock is taken: if m_multi is still null there is nothing to wake, and pump
    // sees the flag before its first pass. The lock keeps work() from destroying the handle
    // between the test and the wakeup.
    m_cancel = true;
    std::lock_guard<std::mutex> lock(m_multiLock);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM *>(m_multi));
}

void DownloadWorker::Join()
{
    // A thread cannot join itself, so a call from one of the events, which run on the worker,
    // returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

namespace {

// How the transfer loop ended.
struct Outcome {
    CURLcode result = CURLE_OK;
    bool timedOut = false;
};

void setUp(CURL *e, const QByteArray &url, Sink &sink, char *errorBuffer)
{
    Curl::SetCommonOptions(e, url.constData(), errorBuffer);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L); // an error status is an error, never a file
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Sink::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
}

// Runs the transfer to its end, a cancel or the idle limit, reporting the rate on the way.
Outcome pump(CURL *e, CURLM *multi, const Sink &sink, const std::atomic<bool> &cancel, qint32 idleTimeoutMs,
             const DownloadWorker::Events &events)
{
    Outcome outcome;
    curl_off_t reported = -1;
    // Set one interval back so that the first bytes are reported without delay.
    auto lastRate = Clock::now() - std::chrono::milliseconds(DownloadWorker::RateIntervalMs);
    while (!cancel) {
        if (Curl::Perform(multi, outcome.result) || cancel)
            break;
        if (msSince(lastRate) >= DownloadWorker::RateIntervalMs) {
            curl_off_t received = 0, total = 0, speed = 0;
            curl_easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &received);
            // When nothing new has come, lastRate stays as it is, so the next bytes are reported
            // as soon as the loop sees them.
            if (received > 0 && received != reported) {
                curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                curl_easy_getinfo(e, CURLINFO_SPEED_DOWNLOAD_T, &speed);
                reported = received;
                lastRate = Clock::now();
                if (events.rate)
                    events.rate(std::max<curl_off_t>(total, 0), received,
                                static_cast<qint32>(std::min<curl_off_t>(speed, std::numeric_limits<qint32>::max())));
            }
        }
        if (msSince(sink.lastActivity) > idleTimeoutMs) {
            outcome.timedOut = true;
            break;
        }
        Curl::Wait(multi, PollMs);
    }
    return outcome;
}

QString describeFailure(const Outcome &outcome, bool writeFailed, int writeError, const char *errorBuffer,
                        qint32 idleTimeoutMs, const QString &part)
{
    // The order matters: on a timeout result is still CURLE_OK, and after a failed write libcurl
    // knows only that the callback refused data, while writeError holds the system's reason.
    if (outcome.timedOut)
        return Curl::TimedOut(idleTimeoutMs);
    if (writeFailed)
        return Curl::CannotWrite(part, writeError);
    if (outcome.result != CURLE_OK)
        return Curl::Describe(outcome.result, errorBuffer);
    return QString();
}

} // namespace

void DownloadWorker::work()
{
    CurlGlobal::Init();
    const QByteArray target = QFile::encodeName(m_savePath);
    const QByteArray part = target + ".part";
    // Stores the result before calling done, so that whoever done notifies finds it ready.
    auto end = [this](bool ok, const QString &error) {
        m_ok = ok;
        m_error = error;
        if (!m_cancel && m_events.done)
            m_events.done();
    };

    // An address ending in a slash leaves no name after it, and Downloader then builds a path that
    // ends in the separator.
    if (m_url.isEmpty() || m_savePath.endsWith(QLatin1Char('/')) || m_savePath.endsWith(QLatin1Char('\\'))) {
        end(false, QStringLiteral("没有可下载的文件：下载地址中没有文件名"));
        return;
    }
    Sink sink;
    sink.cancel = &m_cancel;
    // The ".part" file is this download's alone: a second install of the same app (another
    // process) fails here instead of writing into the first one's file.
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        end(false, Curl::CannotWrite(QFile::decodeName(part), errno));
        return;
    }
    // Opened without O_TRUNC and emptied only once the lock is held; otherwise a second download
    // would wipe the first one's data before being turned away.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        end(false, QStringLiteral("另一个下载正在写入文件 %1，请等它结束后再试").arg(QFile::decodeName(part)));
        return;
    }
    if (::ftruncate(fd, 0) != 0 || !(sink.file = ::fdopen(fd, "wb"))) {
        end(false, Curl::CannotWrite(QFile::decodeName(part), errno));
        ::close(fd);
        return;
    }
    // The stream uses this buffer until fclose, so it must outlive the block below; setvbuf has to
    // come before any other operation on the stream.
    std::vector<char> fileBuffer(FileBufferBytes);
    std::setvbuf(sink.file, fileBuffer.data(), _IOFBF, fileBuffer.size());

    Outcome outcome;
    // Declared outside the block because describeFailure reads it after the handles are gone.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    {
        const Curl::Easy e(curl_easy_init());
        const Curl::Multi multi(curl_multi_init());
        const QByteArray url = m_url.toUtf8();
        setUp(e.get(), url, sink, errorBuffer);
        const Curl::Attached attached(multi.get(), e.get());
        {
            std::lock_guard<std::mutex> lock(m_multiLock);
            m_multi = multi.get();
        }
        outcome = pump(e.get(), multi.get(), sink, m_cancel, m_idleTimeoutMs, m_events);
        // Being the last local, the lock is released first; then attached, multi and e go in that
        // order, with m_multi already null for a late Cancel.
        std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = nullptr;
    }

    // Up to 4 MB may still sit in the buffer, so a full disk can show up only here.
    const bool closed = std::fclose(sink.file) == 0;
    // Holds even if the last byte had arrived: the partial file goes, and m_ok stays false.
    if (m_cancel) {
        ::unlink(part.constData());
        return;
    }
    // An earlier failed fwrite takes precedence over a failed close; errno counts only when fclose
    // itself failed.
    const int writeError = sink.writeFailed ? sink.writeError : closed ? 0 : errno;
    QString error = describeFailure(outcome, sink.writeFailed || !closed, writeError, errorBuffer, m_idleTimeoutMs,
                                    QFile::decodeName(part));
    // The whole file is there: only now does it take the target's name.
    if (error.isEmpty() && ::rename(part.constData(), target.constData()) != 0)
        error = Curl::CannotWrite(m_savePath, errno);
    if (!error.isEmpty()) {
        ::unlink(part.constData());
        end(false, error);
        return;
    }
    end(true, QString());
}
