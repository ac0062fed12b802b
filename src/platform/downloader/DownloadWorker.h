#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// One transfer on its own thread: libcurl into "<target>.part", renamed to the target at a good end.
// The events are called on the worker thread; the Downloader moves them to the UI thread.
class DownloadWorker {
public:
    struct Events {
        std::function<void(qint64 total, qint64 received, qint32 speed)> rate; // at most every RateIntervalMs
        std::function<void()> done; // once, unless cancelled
    };
    static constexpr int RateIntervalMs = 100;

    DownloadWorker() = default;
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker &) = delete;
    DownloadWorker &operator=(const DownloadWorker &) = delete;

    void Run(const QString &url, const QString &savePath, qint32 idleTimeoutMs, Events events);
    void Cancel(); // the thread ends at once, removes the partial file and calls nothing more
    void Join();

    // Valid after done.
    bool Succeeded() const { return m_ok; }
    QString Error() const { return m_error; }

private:
    void work();

    QString m_url;
    QString m_savePath;
    qint32 m_idleTimeoutMs = 30000;
    Events m_events;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::mutex m_multiLock; // guards m_multi against a Cancel from the UI thread
    void *m_multi = nullptr;
    bool m_ok = false;
    QString m_error;
};
