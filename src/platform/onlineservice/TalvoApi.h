#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The online-service API object. A new one is made for each call through CreateTalvoApi, so tests
// can put their own in with SetTalvoApiFactory. The default one speaks HTTP to the service domain.
class TalvoApi {
public:
    virtual ~TalvoApi() = default;
    // The service's domain ("http://host:port"); flag is handed on to the service.
    virtual QString GetDomain(bool &flag) = 0;
    // True when the service answers within timeoutMs. (The original's first argument is omitted.)
    virtual bool CheckDNSEx(qint32 &timeoutMs, bool &flag) = 0;
    // Signs the user in to the service's assistant; the result is not used by callers.
    virtual QVariant loginAssistant() = 0;
    // Reports count sales of the app with this code; the result is not used by callers.
    virtual QVariant UpdateSales(const QString &code, qint32 count) = 0;
};

using TalvoApiFactory = std::function<std::unique_ptr<TalvoApi>()>;

// A new API object from the installed factory, or the HTTP one against ServiceDomainSetting().
std::unique_ptr<TalvoApi> CreateTalvoApi();
// Replaces the factory; an empty function restores the default.
void SetTalvoApiFactory(TalvoApiFactory factory);

// The service domain setting: the environment variable ORBA_SERVICE_DOMAIN when set and not
// blank, else DefaultServiceDomain.
inline const QString DefaultServiceDomain = QStringLiteral("http://127.0.0.1:18620");
QString ServiceDomainSetting();

// The HTTP API object against one domain.
std::unique_ptr<TalvoApi> CreateHttpTalvoApi(const QString &domain);
