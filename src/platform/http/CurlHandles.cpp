#include "CurlHandles.h"
#include "CurlGlobal.h"
#include <QLoggingCategory>
#include <cerrno>

Q_LOGGING_CATEGORY(lcHttp, "orba.http")

namespace Curl {

void SetCommonOptions(CURL *easy, const char *url, char *errorBuffer)
{
    errorBuffer[0] = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, CurlGlobal::NoProxyHosts);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

bool Perform(CURLM *multi, CURLcode &result)
{
    int running = 0;
    curl_multi_perform(multi, &running);
    bool done = false;
    int queued = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            result = msg->data.result;
            done = true;
        }
    }
    return done;
}

QString Describe(CURLcode result, const char *errorBuffer)
{
    const QString library
        = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
    // The user reads what failed in words of the platform; the library's own text goes to the log.
    qCWarning(lcHttp, "libcurl error %d: %s", int(result), qUtf8Printable(library));
    switch (result) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("无法与服务器建立连接（连接被拒绝）");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("找不到服务器的名称或地址");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("操作超时");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("安全连接（TLS）失败");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("无法写入文件");
    case CURLE_HTTP_RETURNED_ERROR: {
        // "The requested URL returned error: 404": the status is what the user can act on.
        const QString status = library.section(QLatin1Char(' '), -1).trimmed();
        return QStringLiteral("服务器返回错误 %1").arg(status);
    }
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("服务器的转向次数过多");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("服务器的回答无法识别");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("连接中断，文件没有完整收到");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("与服务器的连接中断");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("下载地址无效");
    default:
        return QStringLiteral("网络请求失败（错误 %1）").arg(int(result));
    }
}

QString TimedOut(qint64 afterMs)
{
    return QStringLiteral("操作超时（%1 毫秒）").arg(afterMs);
}

QString CannotWrite(const QString &file, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("磁盘空间不足，无法写入文件 %1").arg(file);
    return QStringLiteral("无法写入文件 %1").arg(file);
}

} // namespace Curl
