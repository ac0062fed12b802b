/*
 * Gives each download test its own local store and target folder, and supplies helpers that wait
 * for, play and record a task's reports. SetUp has to run before MakePackage and PackageBytes,
 * which use the store it creates. TearDown drops the store, while the target folder lasts as long
 * as the test object.
 */
#include "DownloadFixture.h"
#include <QDir>
#include <QFile>
#include <QTest>

void StoreTest::SetUp()
{
    ASSERT_TRUE(m_target.isValid());
    m_store = std::make_unique<StoreFixture>();
}

void StoreTest::TearDown()
{
    m_store.reset();
}

QByteArray StoreTest::PackageBytes(const QString &name) const
{
    QFile f(QDir(m_store->Dir()).filePath(name));
    // A file that cannot be opened gives the same empty result as an empty package.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString StoreTest::MakePackage(const QString &name, qint64 size)
{
    return m_store->AddPackage(name, size);
}

QString StoreTest::RefusedUrl()
{
    const int port = StoreFixture::ClosedLoopbackPort();
    return QStringLiteral("http://127.0.0.1:%1/packages/a.rar").arg(port);
}

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

Downloader *StoppedDownloader(CDLTask &task)
{
    auto *d = task.findChild<Downloader *>();
    // Null is passed on when the task has no downloader, so callers can check for it.
    if (d)
        d->Stop();
    return d;
}

bool NoFileNamed(const QString &folder, const QString &name)
{
    return !QFileInfo(QDir(folder).filePath(name)).exists();
}

QStringList RecordingOwner::Kinds() const
{
    QStringList kinds;
    for (const Report &r : reports)
        kinds << r.kind;
    return kinds;
}

int RecordingOwner::Count(const QString &kind) const
{
    return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                          [&](const Report &r) { return r.kind == kind; }));
}

void RecordingOwner::record(const QString &kind, CDLTask *task)
{
    // Copies the values now, because the task goes on changing after the report.
    reports.append({kind, task->Status(), task->FileSize(), task->DownSize(), task->Speed(), task->ErrMsg(),
                    task->PendingEvents()});
}
