#include "StorePages.h"

#include <QDir>
#include <QFileInfo>

namespace StorePages {

namespace {

QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:\"AR PL UMing CN\",SimSun,serif;margin:24px}table{border-collapse:collapse}"
                          "td,th{border:1px solid #bbb;padding:4px 10px;text-align:left}"
                          "a.button{display:inline-block;margin:12px 12px 0 0;padding:8px 18px;background:#2b7bd6;"
                          "color:#fff;text-decoration:none;border-radius:4px}</style></head>"
                          "<body>%2</body></html>\n")
        .arg(title.toHtmlEscaped(), body);
}

QString valueOf(const Query &query, const QString &key)
{
    for (const auto &pair : query)
        if (pair.first == key)
            return pair.second;
    return QString();
}

QString factsTable(const AppFacts &app)
{
    const QString package = app.hasPackage ? QStringLiteral("%1.rar，%2 字节").arg(app.appId.toHtmlEscaped(), QString::number(app.packageSize))
                                           : QStringLiteral("无");
    return QStringLiteral("<table id=\"facts\"><tr><th>应用</th><td id=\"app\">%1</td></tr>"
                          "<tr><th>安装包</th><td id=\"package\">%2</td></tr></table>")
        .arg(app.appId.toHtmlEscaped(), package);
}

// Every key and value the page was asked with, as received.
QString queryTable(const Query &query)
{
    QString rows;
    for (const auto &pair : query)
        rows += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(pair.first.toHtmlEscaped(), pair.second.toHtmlEscaped());
    if (rows.isEmpty())
        rows = QStringLiteral("<tr><td>（无）</td></tr>");
    return QStringLiteral("<h2>收到的参数</h2><table id=\"query\">%1</table>").arg(rows);
}

QString link(const char *id, const QString &target, const QString &caption)
{
    return QStringLiteral("<a class=\"button\" id=\"%1\" href=\"%2\">%3</a>")
        .arg(QLatin1String(id), target.toHtmlEscaped(), caption.toHtmlEscaped());
}

QString targetOr(const Query &query, const QString &key, const QString &fallback)
{
    const QString value = valueOf(query, key);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString NotFoundPage()
{
    return page(QStringLiteral("404 页面不存在"), QStringLiteral("<h1>404 页面不存在</h1>"));
}

QString ErrorPage()
{
    return page(QStringLiteral("出错"), QStringLiteral("<h1>文件暂时无法提供。</h1>"));
}

AppFacts FactsOf(const QString &appId, const QString &packagesDir)
{
    AppFacts facts;
    facts.appId = appId;
    // Only a plain name is looked up: nothing from outside may leave the packages folder.
    const QString name = appId + QStringLiteral(".rar");
    if (appId.isEmpty() || appId.contains(QLatin1Char('/')) || appId.contains(QLatin1Char('\\'))
        || appId.startsWith(QLatin1Char('.')) || appId.contains(QChar(0)))
        return facts;
    const QFileInfo info(QDir(packagesDir).filePath(name));
    facts.hasPackage = info.isFile();
    facts.packageSize = facts.hasPackage ? info.size() : 0;
    return facts;
}

QString DetailPage(const AppFacts &app, const Query &query)
{
    const QString body = QStringLiteral("<h1>应用 %1</h1>").arg(app.appId.toHtmlEscaped()) + factsTable(app)
                         + queryTable(query)
                         + link("operate", targetOr(query, QStringLiteral("OperateURL"), QStringLiteral("OperateApp")),
                                QStringLiteral("添加此应用"))
                         + link("login", targetOr(query, QStringLiteral("LoginURL"), QStringLiteral("LoginIn")),
                                QStringLiteral("登录"));
    return page(QStringLiteral("应用 ") + app.appId, body);
}

QString OrderPage(const AppFacts &app, const Query &query)
{
    const QString body = QStringLiteral("<h1>订购应用 %1</h1>").arg(app.appId.toHtmlEscaped()) + factsTable(app)
                         + queryTable(query) + link("operate", QStringLiteral("OperateApp"), QStringLiteral("提交购买意向"))
                         + link("login", QStringLiteral("LoginIn"), QStringLiteral("登录"));
    return page(QStringLiteral("订购应用 ") + app.appId, body);
}

} // namespace StorePages
