#pragma once
// The local store on 127.0.0.1 with a temporary packages folder, a temporary target folder,
// and helpers to wait for and to play the downloader's reports.
#include "support/QtPrinters.h"
#include "support/StoreFixture.h"
#include "download/CDLTask.h"
#include "download/IDLTask.h"
#include "platform/downloader/Downloader.h"
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A package of `size` bytes with a recognisable pattern; returns its address.
    QString MakePackage(const QString &name, qint64 size);
    QByteArray PackageBytes(const QString &name) const;
    QString Target() const { return m_target.path(); }
    // An address on a loopback port that nothing listens on.
    static QString RefusedUrl();

    StoreServer &Store() { return m_store->Server(); }

private:
    QTemporaryDir m_target;
    std::unique_ptr<StoreFixture> m_store;
};

// Processes events until pred holds or timeoutMs passed; true when it holds.
bool WaitFor(const std::function<bool()> &pred, int timeoutMs = 15000);

// The task's own Downloader, stopped, so the test can play its reports.
Downloader *StoppedDownloader(CDLTask &task);

// True when the folder holds no file whose name is `name` (finished-looking).
bool NoFileNamed(const QString &folder, const QString &name);

// An owner that records every report with a snapshot of the task.
class RecordingOwner : public IDLTask {
public:
    struct Report {
        QString kind; // "rate" or "completed"
        qint32 status, fileSize, downSize, speed;
        QString errMsg;
        QList<qint32> pending;
    };
    void OnCompleted(CDLTask *task) override { record(QStringLiteral("completed"), task); }
    void OnDownRate(CDLTask *task) override { record(QStringLiteral("rate"), task); }
    QStringList Kinds() const;
    int Count(const QString &kind) const;
    QList<Report> reports;

private:
    void record(const QString &kind, CDLTask *task);
};
