#include "CurlHandles.h"
#include "CurlGlobal.h"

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
    return errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
}

} // namespace Curl
