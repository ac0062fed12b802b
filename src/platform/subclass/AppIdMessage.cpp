#include "AppIdMessage.h"

#include <QCoreApplication>
#include <QWidget>

void SendAppIdMessage(QWidget *to, const QString &appId)
{
    if (!to)
        return;
    AppIdMessage message(appId);
    QCoreApplication::sendEvent(to, &message);
}

void PostAppIdMessage(QWidget *to, const QString &appId)
{
    if (to)
        QCoreApplication::postEvent(to, new AppIdMessage(appId));
}
