#pragma once
#include <QString>
#include <memory>

class QWidget;
class HostTab;
class HostData;
class HostLogin;

// The host's main frame.
class HostFrame {
public:
    virtual ~HostFrame() = default;
    // The host page of that name ("Desktop", "BaseInfo", "SeqBook", "Report"); nullptr when unknown.
    virtual std::shared_ptr<HostTab> Page(const QString &name) = 0;
    virtual std::shared_ptr<HostData> Data() = 0;
    virtual std::shared_ptr<HostLogin> Login() = 0;
    virtual QWidget *hWnd() = 0; // parent of the library's page windows
    virtual void FireRaiseError(qint32 number, const QString &source, const QString &description) = 0;
};
