#include "CDLTask.h"
#include "shared/LoadResFile.h"
#include "DownloadLog.h"
#include "IDLTask.h"
#include "platform/downloader/Downloader.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "shared/Boundary.h"
#include "shared/ModNetWork.h"
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

// Halves to even, like the host runtime's conversion to a 32-bit number; values beyond the
// range are held at its ends instead of overflowing (a fast loopback transfer gets there).
qint32 roundToLong(double d)
{
    // Converting NaN or an out-of-range double to an integer is undefined, so those cases are
    // settled before the cast. In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    if (std::isnan(d))
        return 0;
    d = std::nearbyint(d);
    if (d >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (d <= std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(d);
}

// Sizes past the 32-bit range stay at its end: a file of 3221225472 bytes is reported as
// 2147483647.
qint32 clampToLong(qint64 n)
{
    if (n > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (n < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(n);
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

const QString kNoNetwork = QStringLiteral("连接网络失败，请稍后再试！");
const QString kNoFolder = QStringLiteral("不存在的存储目录!");
const QString kDownloadFailed = QStringLiteral("下载失败!");

} // namespace

CDLTask::CDLTask()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(TickInterval);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &CDLTask::onTimer);
}

CDLTask::~CDLTask()
{
    // Disconnecting first keeps anything that Stop emits from reaching a task that is already
    // being destroyed.
    if (m_downloader) {
        m_downloader->disconnect(this);
        m_downloader->Stop();
    }
}

QString CDLTask::SaveDirForm(const QString &dir)
{
    QString d = dir;
#ifndef Q_OS_WIN
    // "\" is taken as a separator in incoming paths.
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (!d.isEmpty() && isSeparator(d.back()))
        d.chop(1);
    return d;
}

// Takes what follows the last separator of either kind: "apps/B64.rar" gives "B64.rar". An address
// without a separator gives an empty name.
QString CDLTask::FileName() const
{
    const qsizetype slash = m_URL.lastIndexOf(QLatin1Char('/'));
    const qsizetype back = m_URL.lastIndexOf(QLatin1Char('\\'));
    const qsizetype at = std::max(slash, back);
    return at < 0 ? QString() : m_URL.mid(at + 1);
}

// Has to be the path the Downloader writes to, because Download deletes an old file here and
// completeRun reads the size from here.
QString CDLTask::SavePath() const
{
    return m_SaveDir + QDir::separator() + FileName();
}

QString CDLTask::GetTempDir()
{
    QString dir = ResTempFolder();
    if (dir.isEmpty())
        return QString();
    dir = QDir::toNativeSeparators(dir);
    if (!isSeparator(dir.back()))
        dir += QDir::separator();
    return dir;
}

bool CDLTask::InternetConnected(QString &errorText, const QString &address)
{
    // Without an address only the DNS check can be made, and its error text is set here; otherwise
    // CheckUrl supplies both the answer and the text.
    if (address.isEmpty()) {
        const bool ok = CheckDNS(3000, false);
        if (!ok)
            errorText = kNoNetwork;
        return ok;
    }
    return CheckUrl(address, errorText);
}

void CDLTask::Download()
{
    if (m_Status == Downloading)
        return;
    // The yields below may run other reports whose handlers drop this task from its queue.
    const auto self = weak_from_this().lock();
    Cancel();
    m_ErrMsg.clear();
    m_FileSize = m_DownSize = m_Speed = 0;
    m_startTick = m_lastTick = 0;

    QString errorText;
    if (!InternetConnected(errorText, m_URL)) {
        completeRun(false, errorText);
        return;
    }
    m_startTick = Tick::GetTickCount();
    if (m_SaveDir.isEmpty())
        m_SaveDir = GetTempDir();
    if (!QFileInfo(m_SaveDir).isDir()) {
        completeRun(false, kNoFolder);
        return;
    }
    const QString target = SavePath();
    if (QFileInfo(target).isFile() && !QFile::remove(target))
        throw OrbaError::PermissionDenied(QStringLiteral("CDLTask.Download"));

    if (!m_downloader) {
        m_downloader = new Downloader(this);
        connect(m_downloader, &Downloader::OnDownCompleted, this, &CDLTask::onDownCompleted);
        connect(m_downloader, &Downloader::OnDownError, this, &CDLTask::onDownError);
        connect(m_downloader, &Downloader::OnDownRate, this, &CDLTask::onDownRate);
    }
    m_downloader->Prepare(m_URL, m_SaveDir);
    Tick::DoEvents();
    if (!m_downloader)
        return; // released while yielding
    m_downloader->Start();
    m_Status = Downloading;
    Tick::DoEvents();
}

void CDLTask::Cancel()
{
    // Waiting is set last, after the yield, so it replaces any status that a late signal set
    // meanwhile.
    RunSteps({
        [this] { m_events.clear(); },
        [this] {
            if (m_timer)
                m_timer->stop();
        },
        [this] {
            if (m_downloader) {
                m_downloader->Stop();
                Tick::DoEvents();
            }
        },
        [this] { m_Status = Waiting; },
    });
}

void CDLTask::ReleaseTask()
{
    Cancel();
    if (m_timer) {
        m_timer->stop();
        // An owner's handler may call this from within the timer's own timeout signal, so the
        // timer is deleted later and not on the spot. With the pointer null, queueEvent starts no
        // further ticks.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    if (m_downloader) {
        m_downloader->disconnect(this);
        delete m_downloader; // its destructor stops the transfer
    }
}

// The last tick moves only during a transfer, so UseTime stands still once the run is over.
// completeRun therefore calls this before it changes the status.
void CDLTask::refreshLastTick()
{
    if (m_Status == Downloading)
        m_lastTick = Tick::GetTickCount();
}

// For a start at 4294967040 and a last tick of 256 the result is 512.
qint32 CDLTask::elapsed() const
{
    // Differences of the 32-bit counter stay right across its wrap.
    return static_cast<qint32>(m_lastTick - m_startTick);
}

qint32 CDLTask::UseTime()
{
    refreshLastTick();
    const qint32 e = elapsed();
    return e > 0 ? e : 0;
}

qint32 CDLTask::RemainTime()
{
    // A server that sends no length leaves FileSize below the bytes received: no estimate then,
    // rather than a time below zero.
    if (m_DownSize <= 0 || m_FileSize < m_DownSize)
        return 0;
    const double remain = (static_cast<double>(m_FileSize) - m_DownSize) / m_DownSize * UseTime();
    return roundToLong(remain);
}

void CDLTask::onDownRate(qint64 totalSize, qint64 received, qint32 speed)
{
    m_FileSize = clampToLong(totalSize);
    m_DownSize = clampToLong(received);
    // A speed of 0 is replaced by the average since the start: 500000 bytes in 2000 ms give 250000
    // per second. With no time or no bytes yet, the previous value stays.
    if (speed != 0) {
        m_Speed = speed;
    } else {
        refreshLastTick();
        const qint32 e = elapsed();
        if (e >= 1 && m_DownSize >= 1)
            m_Speed = roundToLong(m_DownSize / (e / 1000.0));
    }
    queueEvent(EventRate);
}

void CDLTask::onDownCompleted()
{
    completeRun(true, QString());
}

void CDLTask::onDownError(const QString &description)
{
    // Without query or user info: an address may carry a session.
    const QUrl shown = QUrl(m_URL).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    qCInfo(lcDownload) << "download failed:" << shown.toString() << description;
    completeRun(false, kDownloadFailed);
}

void CDLTask::completeRun(bool success, const QString &errorText)
{
    refreshLastTick();
    // No rate signal has told the size, so the file on disk supplies it.
    if (m_FileSize == 0) {
        const QFileInfo file(SavePath());
        if (file.isFile())
            m_FileSize = clampToLong(file.size());
    }
    if (m_Speed == 0) {
        const qint32 e = elapsed();
        m_Speed = e != 0 ? roundToLong(m_FileSize / (e / 1000.0)) : 0;
    }
    m_ErrMsg = errorText;
    m_Status = success ? Done : Failed;
    if (success)
        m_DownSize = m_FileSize;
    queueEvent(EventCompleted);
}

void CDLTask::queueEvent(qint32 code)
{
    m_events.append(code);
    // Starting a running timer would restart its interval, and signals arriving faster than the
    // interval could then put the report off again and again.
    if (m_timer && !m_timer->isActive())
        m_timer->start();
}

void CDLTask::onTimer()
{
    // The owner's handlers may drop this task from its queue; keep it alive until we return.
    const auto self = weak_from_this().lock();
    if (m_timer)
        m_timer->stop();
    if (m_events.isEmpty())
        return;
    const qint32 code = m_events.takeFirst();
    while (!m_events.isEmpty() && m_events.first() == code)
        m_events.removeFirst();
    AtBoundary(QStringLiteral("CDLTask.Timer"), [this, code] {
        if (!m_owner)
            return;
        if (code == EventRate)
            m_owner->OnDownRate(this);
        else
            m_owner->OnCompleted(this);
    });
    if (!m_events.isEmpty() && m_timer && !m_timer->isActive())
        m_timer->start();
}
