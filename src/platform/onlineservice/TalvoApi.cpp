#include "TalvoApi.h"
#include "HttpTalvoApi.h"
#include "platform/error/OrbaError.h"

#include <mutex>

namespace {

std::mutex g_factoryLock;
TalvoApiFactory g_factory;

} // namespace

std::unique_ptr<TalvoApi> CreateTalvoApi()
{
    TalvoApiFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    std::unique_ptr<TalvoApi> api = factory ? factory() : CreateHttpTalvoApi(ServiceDomainSetting());
    if (!api)
        throw OrbaError::CannotCreateObject(QStringLiteral("TalvoApi"));
    return api;
}

void SetTalvoApiFactory(TalvoApiFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

QString ServiceDomainSetting()
{
    // The variable is read afresh on each call. A value of nothing but slashes ends up empty and
    // gives the default too.
    QString domain = qEnvironmentVariable("ORBA_SERVICE_DOMAIN").trimmed();
    while (domain.endsWith(QLatin1Char('/')))
        domain.chop(1);
    return domain.isEmpty() ? DefaultServiceDomain : domain;
}

std::unique_ptr<TalvoApi> CreateHttpTalvoApi(const QString &domain)
{
    return std::make_unique<HttpTalvoApi>(domain);
}
