#pragma once
#include <QString>

// The store's HTML pages. Detail and order pages are placeholders for now; every value taken from
// the request is escaped.
namespace StorePages {

QString NotFoundPage();
QString ErrorPage();
// operateUrl and loginUrl: the navigation targets the page offers (the library watches for them).
QString DetailPage(const QString &appId, const QString &operateUrl, const QString &loginUrl);
QString OrderPage(const QString &appId);

} // namespace StorePages
