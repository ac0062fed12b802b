#pragma once
// Runs a script in a page's top document and waits for its value (web-view test programs only).
#include <QEventLoop>
#include <QVariant>
#include <QWebEnginePage>

inline QVariant RunScript(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    return result;
}
