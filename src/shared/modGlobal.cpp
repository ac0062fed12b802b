#include "modGlobal.h"
#include "CDB.h"
#include "host/HostTab.h"

AppState &App()
{
    // Per thread, as the host context runs one application state per thread (its UI thread; each
    // test thread starts clean).
    thread_local AppState state;
    return state;
}

void ResetAppState()
{
    App() = AppState();
}

// ---------------------------------------------------------------------------------------------

#include "OrbaConstants.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "platform/registry/Registry.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include <QDir>

namespace {

OrbaError notSet()
{
    return OrbaError::ObjectNotSet(QString());
}

std::shared_ptr<HostLogin> hostLogin()
{
    const std::shared_ptr<HostTab> tab = App().objTab;
    if (!tab)
        throw notSet();
    const std::shared_ptr<HostFrame> frame = tab->Frame();
    if (!frame)
        throw notSet();
    std::shared_ptr<HostLogin> login = frame->Login();
    if (!login)
        throw notSet();
    return login;
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'\\') || path.endsWith(u'/');
}

} // namespace

qint32 GetUserID()
{
    return Variant::ToLong(QVariant(hostLogin()->ClientUserID()));
}

QString GetProductID()
{
    return hostLogin()->ProductID();
}

QString GetProductVersion()
{
    return hostLogin()->ProductVersion();
}

void TraceStep(const QString &)
{
}

QString GetProductRegKey()
{
    QString path;
    // A failed read leaves path empty, so an error and an absent PATH both choose the Wow6432Node
    // key, which is returned without being read itself.
    Trap([&] { path = Registry::ReadValue(Orba::ProductRegKey, Orba::RegValuePath, QString()); });
    return path.isEmpty() ? Orba::ProductRegKeyWow6432 : Orba::ProductRegKey;
}

QString GetProductPath(const QString &version)
{
    QString result;
    const StepResult r = Trap([&] {
        QString path = Registry::ReadValue(GetProductRegKey(), Orba::RegValuePath, QString());
        if (path.isEmpty())
            return; // no installation: never the root folder
        const QString sep = QDir::separator();
        if (App().ProductID == Orba::AdvancedProductCode && Variant::Val(version) >= Orba::AdvancedFromVersion) {
            if (!endsWithSeparator(path))
                path += sep;
            path += Orba::AdvancedVariantSubfolder;
        }
        if (!endsWithSeparator(path))
            path += sep;
        result = path;
    });
    return r.failed() ? QString() : result;
}

QString GetEditionRegKey(const QString &productCode)
{
    const QString code = productCode.toUpper();
    for (const auto &e : Orba::TradeEditionSubKeys) {
        if (code == e.productCode)
            return Orba::VendorRegRoot + Orba::TradeLineRegKey + u'\\' + QLatin1String(e.subKey);
    }
    return QString();
}

bool IsDebugMode()
{
    QString v;
    const StepResult r = Trap([&] { v = Registry::ReadValue(Orba::ProductRegKey, Orba::RegValueIsDebug, QString()); });
    // Just the exact text "1" counts; a failed read means not debugging.
    return !r.failed() && v == QLatin1String("1");
}

QString GetTraceSetting()
{
    QString v;
    Trap([&] {
        v = Registry::GetSetting(Orba::TraceSettingApp, Orba::TraceSettingSection, Orba::TraceSettingKey, QString());
    });
    return v;
}

QStringList SplitDeletedAppIDs(const QString &ids)
{
    // The closing separator leaves an empty last piece: "5|8|" must give 5 and 8, not a third ID.
    return ids.split(DeletedAppSeparator, Qt::SkipEmptyParts);
}
