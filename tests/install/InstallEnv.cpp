/*
 * Builds the world that the installation tests run in and takes it down again. The constructor
 * resets the process-wide state, points TEMP, the registry file and the settings folder below one
 * temporary root, and signs the fake host in on the test database. One clsAddApp is made on first
 * use and shared by later calls; its Completed events collect in a list that the waiting methods
 * count. Packages travel from publish through a local store server, also started on first use,
 * into the catalogue address that an install downloads from.
 */
#include "InstallEnv.h"
#include "demohost/demo/AppConfig.h"
#include "platform/registry/Registry.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include "support/RarFixtures.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

InstallEnv::InstallEnv(int dataBaseType, const QString &product, const QString &version, bool seeded)
    : db(dataBaseType, seeded)
{
    // Clears what an earlier test left in the process-wide application object, and so has to come
    // before the values set on it below.
    ResetAppState();
    QDir().mkpath(patchDir());
    QDir().mkpath(tempDir());
    QDir().mkpath(installDir() + QStringLiteral("/Graphics/MainForm"));
    m_temp.Set(tempDir());
    m_registry.Set(root() + QStringLiteral("/registry.ini"));
    // Has to precede SaveSetting, which would otherwise write the trace path into whatever
    // settings folder was in force before.
    Registry::SetUserSettingsFolder(root() + QStringLiteral("/settings"));
    setRegistryValue(Orba::ProductRegKey, Orba::RegValuePath, installDir() + QLatin1Char('/'));
    Registry::SaveSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceFileSettingKey, tracePath());

    App().DataBaseType = dataBaseType;
    App().objTab = host.tab;
    host.login->values = {{"ProductID", product},
                          {"ProductVersion", version},
                          {"ClientUserID", "1"},
                          {"DataBaseType", QString::number(dataBaseType)},
                          {"ConnectString", db.connectString()},
                          {"AppPlatPath", patchDir()}};
    // A host that registers a package when its config.xml is there.
    host.data->setupAppInfo = [](const QString &path) { return QVariant(QFile::exists(path)); };
    // The template user-app groups of the catalogue groups 1 and 3 (the seed has its own).
    if (!seeded)
        db.exec(QStringLiteral("insert into t_AP_UserAppGroup (FUserID,FGroupID,FType) values (0,1,1),(0,3,3)"));
}

// The installation object goes first, since its downloads may still use the store server, and the
// shared state is reset after both are gone.
InstallEnv::~InstallEnv()
{
    m_add.reset();
    m_store.reset();
    Registry::SetUserSettingsFolder(QString());
    ResetAppState();
}

clsAddApp &InstallEnv::make()
{
    if (m_add)
        return *m_add;
    m_add = std::make_unique<clsAddApp>();
    // The connection has to be direct: trash is an answer written into the emitter's variable, so
    // the handler must run before the emission returns.
    QObject::connect(
        m_add.get(), &clsAddApp::Completed, m_add.get(),
        [this](bool &ok, QString &message, QString &appId, bool &trash) {
            completions.push_back({ok, message, appId});
            trash = trashAnswer;
        },
        Qt::DirectConnection);
    m_add->SetPlatFrame(host.frame);
    m_add->SetPatchDir(patchDir());
    return *m_add;
}

bool InstallEnv::waitCompleted(size_t n, int timeoutMs)
{
    // n counts from the start of the world, so reports from earlier installs are included.
    return QTest::qWaitFor([&] { return completions.size() >= n; }, timeoutMs);
}

void InstallEnv::addCatalogueApp(const QString &id, const QString &name, const QString &caption, const QString &url,
                                 int group, const QByteArray &image)
{
    // A null name is stored as NULL, but an empty one stays an empty string. FOpenParam is the
    // name plus .exe, as in HX_Pic.exe. The fixed FUpdateDate is the value an install is later
    // expected to copy to FCurrentDate.
    db.exec(QStringLiteral("insert into t_AP_Application (FID,FName,FCaption,FDownloadURL,FGroupID,FImage,"
                           "FOpenAction,FOpenParam,FUpdateDate) values (?,?,?,?,?,?,1,?,'2024-05-01 10:00:00')"),
            {id, name.isNull() ? QVariant() : QVariant(name), caption, url, group,
             image.isNull() ? QVariant() : QVariant(image), name + QStringLiteral(".exe")});
}

QByteArray InstallEnv::ConfigXml(const QString &id, const QString &caption)
{
    return AppConfig{id, caption, QStringLiteral("1.0"), QStringLiteral("bin/main.exe")}.ToXml();
}

std::vector<rarpack::Entry> InstallEnv::Package(const QString &id)
{
    return {RarFixtures::File(QStringLiteral("config.xml"), ConfigXml(id, QStringLiteral("应用") + id)),
            RarFixtures::Folder(QStringLiteral("bin")),
            RarFixtures::File(QStringLiteral("bin/main.exe"), QByteArray(5000, 'x')),
            RarFixtures::File(QStringLiteral("说明.txt"), QStringLiteral("青岚应用").toUtf8())};
}

StoreFixture &InstallEnv::store()
{
    if (!m_store)
        m_store = std::make_unique<StoreFixture>();
    return *m_store;
}

QString InstallEnv::publish(const QString &id, const std::vector<rarpack::Entry> &entries)
{
    return publishBytes(id + QStringLiteral(".rar"), RarFixtures::Bytes(entries));
}

QString InstallEnv::publishBytes(const QString &fileName, const QByteArray &bytes)
{
    return store().AddPackage(fileName, bytes);
}

InstallEnv::Completion InstallEnv::install(const QString &appId, bool bDefaultApp, bool bRefreshControlForm)
{
    // Counted before the start, because a start that fails at once may report before AddHXApp
    // returns.
    const size_t before = completions.size();
    // AddHXApp takes its id by reference to a variable, so the caller's constant is copied.
    QString id = appId;
    add().AddHXApp(id, bDefaultApp, bRefreshControlForm);
    if (!waitCompleted(before + 1))
        return {false, QStringLiteral("<no Completed>"), appId};
    return completions.back();
}

QStringList InstallEnv::refreshedPages() const
{
    QStringList out;
    for (const FakeCall &c : host.calls())
        if (c.member == QLatin1String("FireRefresh"))
            out << c.object.mid(QStringLiteral("Page:").size());
    // Page:Desktop comes out as Desktop, and repeated refreshes are kept.
    return out;
}

void InstallEnv::setRegistryValue(const QString &key, const QString &name, const QString &value)
{
    // The whole text is kept in memory and the file rewritten from it, so values set earlier
    // survive the truncation below.
    m_registryText
        += QLatin1Char('[') + key + QStringLiteral("]\n") + name + QLatin1Char('=') + value + QLatin1Char('\n');
    QFile f(root() + QStringLiteral("/registry.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(m_registryText.toUtf8());
}

void InstallEnv::setTraceSetting(const QString &value)
{
    Registry::SaveSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceSettingKey, value);
}
