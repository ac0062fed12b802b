#pragma once
#include <QObject>
#include <QString>
#include <memory>

// Downloads one address into a folder on a worker thread; every event arrives on the thread that
// owns the object (the UI thread). The file is written as "<target>.part" and renamed when the
// transfer has ended well, so a failed or stopped download never leaves a finished-looking file.
class Downloader : public QObject {
    Q_OBJECT
public:
    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;                                  // stops a running transfer
    void Prepare(const QString &url, const QString &folder); // target: folder + the URL's last path segment
    void Start();                                            // asynchronous; events on the UI thread
    void Stop();                                             // ends the transfer within 100 ms; no event after Stop
    QString SavePath() const;
    // A run is on: started, and neither its end reported nor stopped.
    bool Running() const { return m_transfer != nullptr; }
    // A transfer that receives nothing for this long ends in an error (default 30000 ms).
    void SetIdleTimeout(qint32 ms);

Q_SIGNALS:
    void OnDownCompleted();
    void OnDownError(const QString &description);
    void OnDownRate(qint64 totalSize, qint64 received, qint32 speed); // speed 0 when unknown
    // (totalSize is 0 while the server has not said it; speed is the average so far, in bytes/s)

private:
    struct Transfer;
    void finish(std::shared_ptr<Transfer> transfer);

    QString m_url;
    QString m_savePath;
    qint32 m_idleTimeoutMs = 30000;
    std::shared_ptr<Transfer> m_transfer;
    quint64 m_run = 0; // number of the current run's Start
};
