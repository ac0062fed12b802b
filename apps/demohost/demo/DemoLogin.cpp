/*
 * Carries the login values between the INI file, memory and the window's sign-in. FromIni and
 * WriteIni use the same section and keys, so a key added to one must be added to the other.
 * ShowLogin changes only the values in memory; it does not write the file.
 */
#include "DemoLogin.h"
#include "IniText.h"

#include <cstdio>

DemoLogin DemoLogin::FromIni(const QString &path, bool *ok)
{
    // A failed read is reported through ok alone; the values below are still looked up and a login
    // is still returned.
    const IniText ini = IniText::Read(path, ok);
    const QString s = Section();
    Values v;
    v.productId = ini.Value(s, QStringLiteral("ProductID"));
    v.productVersion = ini.Value(s, QStringLiteral("ProductVersion"));
    v.clientUserId = ini.Value(s, QStringLiteral("ClientUserID"));
    v.serviceAccount = ini.Value(s, QStringLiteral("ServiceAccount"));
    v.serviceSession = ini.Value(s, QStringLiteral("ServiceSession"));
    v.connectString = ini.Value(s, QStringLiteral("ConnectString"));
    v.appPlatPath = ini.Value(s, QStringLiteral("AppPlatPath"));
    v.dataBaseType = ini.Value(s, QStringLiteral("DataBaseType")).toInt(); // not a number: 0
    return DemoLogin(v);
}

bool DemoLogin::WriteIni(const QString &path) const
{
    IniText ini;
    const QString s = Section();
    ini.SetValue(s, QStringLiteral("ProductID"), m_v.productId);
    ini.SetValue(s, QStringLiteral("ProductVersion"), m_v.productVersion);
    ini.SetValue(s, QStringLiteral("ClientUserID"), m_v.clientUserId);
    ini.SetValue(s, QStringLiteral("ServiceAccount"), m_v.serviceAccount);
    ini.SetValue(s, QStringLiteral("ServiceSession"), m_v.serviceSession);
    ini.SetValue(s, QStringLiteral("ConnectString"), m_v.connectString);
    ini.SetValue(s, QStringLiteral("AppPlatPath"), m_v.appPlatPath);
    ini.SetValue(s, QStringLiteral("DataBaseType"), QString::number(m_v.dataBaseType));
    return ini.Write(path, QStringLiteral("The signed-in user of the demo host."));
}

void DemoLogin::ShowLogin(QVariant &result)
{
    if (m_signIn) {
        // The callback edits a copy, so a cancelled sign-in leaves the current values as they
        // were, even if some fields were already changed.
        Values changed = m_v;
        const bool signedIn = m_signIn(changed);
        if (signedIn)
            m_v = changed;
        result = signedIn;
        return;
    }
    // Without a window the user stays who the INI file says.
    std::fprintf(stderr, "orba-host: sign-in is not available without the host window\n");
    // The caller gets the same false as for a cancelled sign-in.
    result = false;
}
