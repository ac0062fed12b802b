#pragma once
#include <QEvent>
#include <QString>

class QWidget;

// The message a host sends a page window when an app was removed elsewhere. The app ID travels
// by value, so neither side has anything to free.
constexpr int AppIdMessageType = 1025;

class AppIdMessage : public QEvent {
public:
    explicit AppIdMessage(const QString &appId) : QEvent(QEvent::Type(AppIdMessageType)), m_AppId(appId) {}
    QString AppId() const { return m_AppId; }

private:
    QString m_AppId;
};

// Delivered at once, inside the call (like sending a window message).
void SendAppIdMessage(QWidget *to, const QString &appId);
// Queued; delivered by the event loop.
void PostAppIdMessage(QWidget *to, const QString &appId);
