#pragma once
#include "TalvoApi.h"

class HttpRequest;

// The online-service object over HTTP. The service's paths: "/api/domain", "/api/ping",
// "/api/assistant/login" and "/api/sales" (form fields "code" and "count").
class HttpTalvoApi : public TalvoApi {
public:
    explicit HttpTalvoApi(QString domain);
    QString GetDomain(bool &flag) override;
    bool CheckDNSEx(qint32 &timeoutMs, bool &flag) override;
    QVariant loginAssistant() override;
    QVariant UpdateSales(const QString &code, qint32 count) override;

    // Time-outs of the calls other than CheckDNSEx (which uses its own), in ms.
    static constexpr qint32 CallTimeoutMs = 5000;

private:
    // Sends the request and returns the body of a 200 answer; anything else raises.
    QString call(const QString &method, const QString &path, const QByteArray &body, qint32 timeoutMs);

    QString m_domain;
};
