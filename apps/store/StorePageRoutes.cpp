// The store's page routes: detail and order pages, and every other path that is neither a package
// nor an API call, each recorded as a page request before it is answered.
#include "StorePageRoutes.h"
#include "StorePages.h"

#include <QUrlQuery>

namespace {

QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The query's keys and values in the order they were sent.
StorePages::Query queryOf(const httplib::Request &req)
{
    const auto q = req.target.find('?');
    if (q == std::string::npos)
        return {};
    const QUrlQuery parsed(fromStd(req.target.substr(q + 1)).replace(QLatin1Char('+'), QLatin1Char(' ')));
    return parsed.queryItems(QUrl::FullyDecoded);
}

} // namespace

void AddPageRoutes(httplib::Server &server, const QString &packagesDir, const std::function<void(const httplib::Request &)> &record)
{
    server.Get("/detail", [packagesDir, record](const httplib::Request &req, httplib::Response &res) {
        record(req);
        const QString appId = fromStd(req.get_param_value("app"));
        res.set_content(StorePages::DetailPage(StorePages::FactsOf(appId, packagesDir), queryOf(req)).toStdString(),
                        "text/html; charset=utf-8");
    });
    server.Get("/order", [packagesDir, record](const httplib::Request &req, httplib::Response &res) {
        record(req);
        const QString appId = fromStd(req.get_param_value("app"));
        res.set_content(StorePages::OrderPage(StorePages::FactsOf(appId, packagesDir), queryOf(req)).toStdString(),
                        "text/html; charset=utf-8");
    });
}

void AddUnknownPathRoute(httplib::Server &server, const std::function<void(const httplib::Request &)> &record)
{
    server.Get(".*", [record](const httplib::Request &req, httplib::Response &res) {
        record(req);
        res.status = 404;
        res.set_content(StorePages::NotFoundPage().toStdString(), "text/html; charset=utf-8");
    });
}
