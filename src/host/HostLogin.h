#pragma once
#include <QString>
#include <QVariant>

// The signed-in user's login, owned by the host. Read-only values.
class HostLogin {
public:
    virtual ~HostLogin() = default;
    virtual QString ProductID() const = 0;
    virtual QString ProductVersion() const = 0;
    virtual QString ClientUserID() const = 0;
    virtual QString ServiceAccount() const = 0;
    virtual QString ConnectString() const = 0;
    virtual QString ServiceSession() const = 0;
    virtual QString AppPlatPath() const = 0;
    virtual qint32 DataBaseType() const = 0;
    // Shows the host's sign-in; the output is not read by the library.
    virtual void ShowLogin(QVariant &result) = 0;
};
