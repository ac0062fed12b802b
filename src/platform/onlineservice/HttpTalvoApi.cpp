#include "HttpTalvoApi.h"
#include "platform/http/HttpRequest.h"
#include "platform/error/OrbaError.h"

#include <QUrl>

namespace {
const QString Source = QStringLiteral("TalvoApi");

QString flagQuery(bool flag)
{
    return flag ? QStringLiteral("?flag=1") : QStringLiteral("?flag=0");
}
} // namespace

HttpTalvoApi::HttpTalvoApi(QString domain) : m_domain(std::move(domain))
{
    while (m_domain.endsWith(QLatin1Char('/')))
        m_domain.chop(1);
}

QString HttpTalvoApi::call(const QString &method, const QString &path, const QByteArray &body, qint32 timeoutMs)
{
    HttpRequest request;
    request.setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
    request.setTotalTimeout(timeoutMs);
    request.open(method, m_domain + path);
    if (!body.isEmpty())
        request.setRequestHeader(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    request.send(body);
    if (request.status() != 200)
        throw OrbaError::Failed(Source,
                        QStringLiteral("The online service answered %1 %2").arg(request.status()).arg(request.statusText()));
    return request.responseText();
}

QString HttpTalvoApi::GetDomain(bool &flag)
{
    const QString domain = call(QStringLiteral("GET"), QStringLiteral("/api/domain") + flagQuery(flag), {}, CallTimeoutMs).trimmed();
    if (domain.isEmpty())
        throw OrbaError::Failed(Source, QStringLiteral("The online service gave no domain"));
    return domain;
}

// HttpRequest takes 0 as no limit, so a zero or negative time-out becomes 1 ms. False means a 200
// answer with some other text; a failure or time-out raises instead.
bool HttpTalvoApi::CheckDNSEx(qint32 &timeoutMs, bool &flag)
{
    // The whole question must be answered within the time-out.
    const qint32 limit = std::max<qint32>(1, timeoutMs);
    return call(QStringLiteral("GET"), QStringLiteral("/api/ping") + flagQuery(flag), {}, limit).trimmed()
        == QLatin1String("OK");
}

QVariant HttpTalvoApi::loginAssistant()
{
    return call(QStringLiteral("POST"), QStringLiteral("/api/assistant/login"), {}, CallTimeoutMs);
}

QVariant HttpTalvoApi::UpdateSales(const QString &code, qint32 count)
{
    // Percent-encoding keeps a "&" or "=" in the code from splitting the form: code "a&b" with
    // count 3 gives "code=a%26b&count=3".
    const QByteArray body = "code=" + QUrl::toPercentEncoding(code) + "&count=" + QByteArray::number(count);
    return call(QStringLiteral("POST"), QStringLiteral("/api/sales"), body, CallTimeoutMs);
}
