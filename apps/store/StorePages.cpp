/*
 * Builds the store's HTML answers as strings. The public functions each assemble a body and hand
 * it to page(), which wraps it in one shared UTF-8 skeleton. page() escapes the title but inserts
 * the body as it stands, so a caller must escape request values before building the body.
 */
#include "StorePages.h"

namespace StorePages {

namespace {
QString page(const QString &title, const QString &body)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the title stays plain
    // text.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body>%2</body></html>\n")
        .arg(title.toHtmlEscaped(), body);
}
} // namespace

QString NotFoundPage()
{
    return page(QStringLiteral("404 Not Found"), QStringLiteral("<h1>404 Not Found</h1>"));
}

QString ErrorPage()
{
    return page(QStringLiteral("Error"), QStringLiteral("<h1>The file is not available.</h1>"));
}

QString DetailPage(const QString &appId, const QString &operateUrl, const QString &loginUrl)
{
    QString body = QStringLiteral("<h1>%1</h1>").arg(appId.toHtmlEscaped());
    if (!operateUrl.isEmpty())
        body += QStringLiteral("<p><a id=\"operate\" href=\"%1\">%1</a></p>").arg(operateUrl.toHtmlEscaped());
    if (!loginUrl.isEmpty())
        body += QStringLiteral("<p><a id=\"login\" href=\"%1\">%1</a></p>").arg(loginUrl.toHtmlEscaped());
    return page(appId, body);
}

QString OrderPage(const QString &appId)
{
    return page(appId, QStringLiteral("<h1>%1</h1>").arg(appId.toHtmlEscaped()));
}

} // namespace StorePages
