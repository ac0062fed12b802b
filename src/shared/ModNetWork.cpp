/*
 * Asks the online service for its domain and reachability, and probes download addresses over
 * HTTP. The work runs inside Trap, and a raised error becomes a fallback answer: the domain
 * setting, false, or false with a text. Only the domain is kept between calls, in App().
 */
#include "ModNetWork.h"
#include "modGlobal.h"
#include "platform/http/HttpRequest.h"
#include "platform/onlineservice/TalvoApi.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"

#include <memory>

QString GetServiceDomain(bool flag, bool refresh)
{
    QString domain;
    const StepResult r = Trap([&] {
        AppState &app = App();
        // The flag counts only when the service is asked; a cached domain is returned for either
        // value. After an empty answer the next call asks again.
        if (refresh || app.ServiceDomain.isEmpty()) {
            std::unique_ptr<TalvoApi> api = CreateTalvoApi();
            app.ServiceDomain = api->GetDomain(flag);
        }
        domain = app.ServiceDomain;
    });
    return r.failed() ? ServiceDomainSetting() : domain;
}

bool CheckDNS(qint32 timeoutMs, bool flag)
{
    bool usable = false;
    Trap([&] {
        std::unique_ptr<TalvoApi> api = CreateTalvoApi();
        qint32 timeout = timeoutMs;
        usable = api->CheckDNSEx(timeout, flag);
    });
    return usable;
}

bool CheckUrl(const QString &address, QString &errorText)
{
    errorText.clear();
    Http::DeleteUrlCacheEntry(address);

    // Declared outside the Trap so that abort can still reach it after a failure.
    std::unique_ptr<HttpRequest> request;
    QString message;
    bool answered = false;
    const StepResult r = Trap([&] {
        request = std::make_unique<HttpRequest>();
        request->setTimeouts(500, 2000, 5000, 5000);
        // Only the headers matter: a server that ignores the range is not read further.
        request->setResponseLimit(0);

        quint32 start = Tick::GetTickCount();
        request->open(QStringLiteral("GET"), address, false);
        if (Tick::GetTickCount() - start > 2000) {
            message = QStringLiteral("连接网络超时，请稍后再试！");
            return;
        }

        start = Tick::GetTickCount();
        request->setRequestHeader(QStringLiteral("Range"), QStringLiteral("bytes=0-10"));
        request->setRequestHeader(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
        request->send();
        // Measured once send has returned: 5000 ms passes, 5001 ms is refused even when an answer
        // came.
        if (Tick::GetTickCount() - start > 5000) {
            message = QStringLiteral("网速太慢，请稍后再试！");
            return;
        }

        const QString headers = request->getAllResponseHeaders();
        if (headers.contains(QLatin1String("Content-Range: bytes"), Qt::CaseInsensitive)
            || headers.contains(QLatin1String("Accept-Ranges: bytes"), Qt::CaseInsensitive)) {
            answered = true;
            return;
        }
        message = QStringLiteral("文件不存在!");
    });
    if (answered && !r.failed())
        return true;

    if (request)
        request->abort();
    // A text chosen above wins; only without one does the raised error's description go out.
    errorText = message.isEmpty() ? r.description : message;
    return false;
}
