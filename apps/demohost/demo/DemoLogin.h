#pragma once
#include "host/HostLogin.h"

#include <QString>
#include <functional>

// The demo host's login, read once from the "[Login]" section of an INI file:
// ProductID, ProductVersion, ClientUserID, ServiceAccount, ServiceSession, ConnectString,
// AppPlatPath, DataBaseType.
class DemoLogin : public HostLogin {
public:
    struct Values {
        QString productId, productVersion, clientUserId, serviceAccount, serviceSession;
        QString connectString, appPlatPath;
        qint32 dataBaseType = 0;
    };

    explicit DemoLogin(Values values) : m_v(std::move(values)) {}
    // Reads the file; a missing file or value gives empty values (DataBaseType 0), and ok false
    // when the file could not be read.
    static DemoLogin FromIni(const QString &path, bool *ok = nullptr);
    bool WriteIni(const QString &path) const;
    static QString Section() { return QStringLiteral("Login"); }

    const Values &values() const { return m_v; }

    QString ProductID() const override { return m_v.productId; }
    QString ProductVersion() const override { return m_v.productVersion; }
    QString ClientUserID() const override { return m_v.clientUserId; }
    QString ServiceAccount() const override { return m_v.serviceAccount; }
    QString ConnectString() const override { return m_v.connectString; }
    QString ServiceSession() const override { return m_v.serviceSession; }
    QString AppPlatPath() const override { return m_v.appPlatPath; }
    qint32 DataBaseType() const override { return m_v.dataBaseType; }
    void ShowLogin(QVariant &result) override;
    // The window's sign-in: it may change the account and the session; False when cancelled.
    using SignIn = std::function<bool(Values &values)>;
    void setSignIn(SignIn signIn) { m_signIn = std::move(signIn); }

private:
    Values m_v;
    SignIn m_signIn;
};
