/*
 * Sets up and tears down the surroundings of a desktop test. The constructor points TEMP, the
 * registry file and the user settings into one temporary folder, then gives the fake host's login
 * and the shared application state the same product and database. It creates no control: make()
 * does that, while entry tests let CreateTab build the page in the host's frame. The destructor
 * resets the shared state, which outlives the object.
 */
#include "DesktopEnv.h"
#include "demohost/db/CompanyDb.h"
#include "desktop/MyApp.h"
#include "platform/registry/Registry.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QDir>
#include <QFile>
#include <QImage>

DesktopEnv::DesktopEnv(const QString &product, const QString &version, int dataBaseType) : db(dataBaseType, true)
{
    ResetAppState();
    QDir().mkpath(tempDir());
    QDir().mkpath(iconDir());
    m_temp.Set(tempDir());
    m_registry.Set(root() + QStringLiteral("/registry.ini"));
    Registry::SetUserSettingsFolder(root() + QStringLiteral("/settings"));
    // The closing separator is part of the stored value, and the expected icon paths count on it.
    setRegistryValue(Orba::ProductRegKey, Orba::RegValuePath, installDir() + QLatin1Char('/'));

    host.login->values = {{"ProductID", product},
                          {"ProductVersion", version},
                          {"ClientUserID", "1"},
                          {"DataBaseType", QString::number(dataBaseType)},
                          {"ConnectString", db.connectString()}};
    App().objTab = host.tab;
    App().DataBaseType = dataBaseType;
    App().ProductID = product;
    App().oDB = std::make_shared<CDB>();
    App().oDB->SetTabInfo(host.tab);
    App().oDB->OpenConn(db.connectString());
}

DesktopEnv::~DesktopEnv()
{
    // Members are destroyed only after this body, so without the explicit reset the control would
    // outlive the shared state cleared on the next line.
    m_desktop.reset();
    ResetAppState();
    Registry::SetUserSettingsFolder(QString());
}

void DesktopEnv::setProduct(const QString &product, const QString &version)
{
    host.login->values["ProductID"] = product;
    host.login->values["ProductVersion"] = version;
    App().ProductID = product;
}

void DesktopEnv::setRegistryValue(const QString &key, const QString &name, const QString &value)
{
    // Each call appends a section and rewrites the whole file from the collected text, so earlier
    // values survive the truncation.
    m_registryText
        += QLatin1Char('[') + key + QStringLiteral("]\n") + name + QLatin1Char('=') + value + QLatin1Char('\n');
    QFile f(root() + QStringLiteral("/registry.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(m_registryText.toUtf8());
}

void DesktopEnv::writeIcons(const QStringList &names)
{
    int colour = 0;
    for (const QString &name : names) {
        // The letter skips the prefix: "Tab_Warning" gives "W" and "Account" gives "A".
        const QString letter = name.mid(name.startsWith(QLatin1String("Tab_")) ? 4 : 0, 1);
        QImage::fromData(DrawAppPicture(letter, colour++, 32)).save(iconDir() + name + QStringLiteral(".ico"), "ICO");
    }
}

MyApp &DesktopEnv::make(int w, int h, bool initialize)
{
    m_desktop = std::make_unique<MyApp>();
    m_desktop->resize(w, h);
    m_desktop->SetPicPath(iconDir());
    if (initialize)
        m_desktop->Initialize();
    return *m_desktop;
}

// Each report's arguments are joined in call order, one string per report, and the list is empty
// when nothing was reported.
QStringList DesktopEnv::errors() const
{
    QStringList out;
    for (const FakeCall &c : host.callsOf(QStringLiteral("FireRaiseError"))) {
        QStringList parts;
        for (const QVariant &a : c.args)
            parts << a.toString();
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}
