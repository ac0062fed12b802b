#pragma once
#include <QString>

#include <curl/curl.h>

#include <memory>

// What the request and the download worker share of libcurl: owning handles, the options both set,
// one round of the multi loop and the text of a failure.
namespace Curl {

struct EasyCleanup {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListCleanup {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;
using List = std::unique_ptr<curl_slist, ListCleanup>;

// The address (kept by the caller while the transfer runs), http and https only (also after a
// redirect), at most ten redirects, loopback never through a proxy, no signals, and libcurl's own
// description of a failure written into errorBuffer (CURL_ERROR_SIZE bytes).
void SetCommonOptions(CURL *easy, const char *url, char *errorBuffer);

// Keeps an easy handle on a multi handle for one scope.
class Attached {
public:
    Attached(CURLM *multi, CURL *easy) : m_multi(multi), m_easy(easy) { curl_multi_add_handle(multi, easy); }
    ~Attached() { curl_multi_remove_handle(m_multi, m_easy); }
    Attached(const Attached &) = delete;
    Attached &operator=(const Attached &) = delete;

private:
    CURLM *m_multi;
    CURL *m_easy;
};

// Moves the transfers along; true when the one transfer ended, its result in result.
bool Perform(CURLM *multi, CURLcode &result);

// Waits at most ms for the transfer to have something to do (or for curl_multi_wakeup).
inline void Wait(CURLM *multi, int ms)
{
    curl_multi_poll(multi, nullptr, 0, ms, nullptr);
}

// What failed, in Chinese as the platform says it (refused connection, name not found, time-out,
// TLS failure, cannot write); libcurl's own text (the error buffer's, else the code's) goes to the log.
QString Describe(CURLcode result, const char *errorBuffer);
// A transfer that took longer than its time-out.
QString TimedOut(qint64 afterMs);
// A file that could not be written; error is the errno of the failure (disk full is said so).
QString CannotWrite(const QString &file, int error);

} // namespace Curl
