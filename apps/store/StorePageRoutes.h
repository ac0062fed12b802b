#pragma once
#include <httplib.h>

#include <QString>
#include <functional>

// Detail (/detail?app=ID&...) and order (/order?app=ID&...) pages.
void AddPageRoutes(httplib::Server &server, const QString &packagesDir,
                   const std::function<void(const httplib::Request &)> &record);
// Any other GET path: a recorded 404. Add it after every other route.
void AddUnknownPathRoute(httplib::Server &server, const std::function<void(const httplib::Request &)> &record);
