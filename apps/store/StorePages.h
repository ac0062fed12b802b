#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The store's HTML pages. Every value taken from the request is escaped.
namespace StorePages {

using Query = QList<QPair<QString, QString>>; // the query's keys and values, in their order

QString NotFoundPage();
QString ErrorPage();

// What the store knows of an app: its package file in the packages folder.
struct AppFacts {
    QString appId;
    bool hasPackage = false;
    qint64 packageSize = 0;
};
AppFacts FactsOf(const QString &appId, const QString &packagesDir);

// The detail page: the app's facts, the values its query carried (echoed), and links to the two
// navigation targets the library watches for: the query's OperateURL and LoginURL values, else
// "OperateApp" and "LoginIn", relative to the page.
QString DetailPage(const AppFacts &app, const Query &query);
// The order page: the app, the values its query carried, a button to order ("OperateApp") and
// one to sign in ("LoginIn"), relative to the page.
QString OrderPage(const AppFacts &app, const Query &query);

} // namespace StorePages
