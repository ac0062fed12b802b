#include "Downloader.h"
#include "DownloadWorker.h"

#include <QDir>
#include <QMetaObject>

struct Downloader::Transfer : DownloadWorker {
};

namespace {

// The folder, a separator and the address's last path segment (after its last "/" or "\").
QString targetPath(const QString &url, const QString &folder)
{
    const qsizetype cut = std::max(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    const QString name = cut < 0 ? QString() : url.mid(cut + 1);
    QString dir = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return QDir::toNativeSeparators(dir + QLatin1Char('/') + name);
}

} // namespace

Downloader::Downloader(QObject *parent) : QObject(parent) {}

Downloader::~Downloader()
{
    Stop();
}

void Downloader::Prepare(const QString &url, const QString &folder)
{
    m_url = url;
    m_savePath = targetPath(url, folder);
}

void Downloader::SetIdleTimeout(qint32 ms)
{
    m_idleTimeoutMs = std::max<qint32>(1, ms);
}

QString Downloader::SavePath() const
{
    return m_savePath;
}

void Downloader::Start()
{
    Stop();
    auto transfer = std::make_shared<Transfer>();
    m_transfer = transfer;
    DownloadWorker::Events events;
    // The worker calls these on its own thread (which never outlives this object); each hops to
    // ours and is dropped when its run is no longer the current one (stopped or replaced). Runs are
    // told apart by number: a new transfer may be given the address of one just stopped.
    const quint64 run = ++m_run;
    events.rate = [this, run](qint64 total, qint64 received, qint32 speed) {
        QMetaObject::invokeMethod(
            this,
            [this, run, total, received, speed] {
                if (m_transfer && m_run == run)
                    Q_EMIT OnDownRate(total, received, speed);
            },
            Qt::QueuedConnection);
    };
    events.done = [this, run]() {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (m_transfer && m_run == run)
                    finish(m_transfer);
            },
            Qt::QueuedConnection);
    };
    transfer->Run(m_url, m_savePath, m_idleTimeoutMs, std::move(events));
}

void Downloader::finish(std::shared_ptr<Transfer> transfer)
{
    transfer->Join();
    m_transfer.reset();
    if (transfer->Succeeded())
        Q_EMIT OnDownCompleted();
    else
        Q_EMIT OnDownError(transfer->Error());
}

void Downloader::Stop()
{
    if (auto t = std::move(m_transfer)) {
        t->Cancel();
        t->Join();
    }
}
