#pragma once
#include <QList>
#include <QString>
#include <memory>

// The local online service: app packages over HTTP with byte ranges, detail and order pages and
// the small API that the online-service object speaks. Runs on its own threads; start it in-process
// from tests or through orba-store.
//   GET  /packages/<file>        a file of the packages folder (206 for a range; 404 when missing)
//   GET  /detail?app=<id>&...    detail page: the app, its query echoed, links to its OperateURL and
//                                LoginURL values (else "OperateApp" and "LoginIn")
//   GET  /order?app=<id>&...     order page: the app, its query echoed, "OperateApp" and "LoginIn" links
//   GET  anything else           404, recorded with the pages
//   GET  /api/domain?flag=0|1    the service domain (this server's BaseUrl)
//   GET  /api/ping?flag=0|1      "OK"
//   POST /api/sales              form fields code and count; "OK"
//   POST /api/assistant/login    "OK"
class StoreServer {
public:
    explicit StoreServer(QString packagesDir);
    ~StoreServer();
    StoreServer(const StoreServer &) = delete;
    StoreServer &operator=(const StoreServer &) = delete;

    int Start(const QString &host = QStringLiteral("127.0.0.1"), int port = 0); // the bound port, -1 on failure
    void Stop();
    int Port() const;
    QString BaseUrl() const;                           // "http://127.0.0.1:<port>"
    QString PackageUrl(const QString &fileName) const; // BaseUrl + "/packages/" + fileName

    // Fault switches for tests (apply to package downloads):
    void SetSlowBody(int bytesPerSecond); // 0 = off
    void SetDropAfter(qint64 bytes);      // close the connection after this many body bytes; -1 = off
    void SetNoRangeHeaders(bool on);      // answer 200 with the whole body, no Accept-Ranges/Content-Range
    void SetErrorPage200(bool on);        // every package answers an HTML error page with status 200
    void SetStall(bool on);               // accept, then send nothing
    void SetIgnoreRanges(bool on);        // answer 200 with the whole body but still say Accept-Ranges
    void SetHeadDeadline(int ms);         // time for a whole request head; 0 = the default, 10 s

    struct Call {
        QString path;
        QString query;
        QString body;
    };
    QList<Call> Calls() const; // every API call recorded (domain, ping, sales, assistant)
    QList<Call> PageRequests() const; // every other request but packages: pages and unknown paths

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
