#include "InstallPaths.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/OrbaConstants.h"
#include <QDir>
#include <QFileInfo>

namespace Install {

bool EndsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Accepts a single path segment. Only a whole name of "." or ".." is refused for its dots, so
// "a..b" passes.
bool IsSafePathSegment(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    return true;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool FileExistsAnyCase(const QString &folder, const QString &name)
{
    if (FileExists(folder + Sep + name))
        return true;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // Reached when the exact name is not found, as on a case-sensitive file system. Hidden and
    // system files are asked for because the listing would otherwise leave them out.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsTradeLineCode(const QString &code, Qt::CaseSensitivity cs)
{
    return Orba::TradeLineCodes.contains(code, cs);
}

bool IsModuleFormCode(const QString &code)
{
    return IsTradeLineCode(code, Qt::CaseInsensitive)
        || code.compare(Orba::RetailProductCode, Qt::CaseInsensitive) == 0;
}

int ModuleAppType(const QString &code)
{
    if (code.compare(Orba::TradeBasicCode, Qt::CaseInsensitive) == 0)
        return 1;
    if (code.compare(Orba::TradeStandardCode, Qt::CaseInsensitive) == 0)
        return 2;
    return 4;
}

void ThrowObjectNotSet()
{
    throw OrbaError::ObjectNotSet(QString());
}

std::shared_ptr<HostLogin> RequireLogin(HostFrame &frame)
{
    auto login = frame.Login();
    if (!login)
        ThrowObjectNotSet();
    return login;
}

std::shared_ptr<HostData> RequireData(HostFrame &frame)
{
    auto data = frame.Data();
    if (!data)
        ThrowObjectNotSet();
    return data;
}

std::shared_ptr<HostTab> RequirePage(HostFrame &frame, const QString &name)
{
    auto page = frame.Page(name);
    if (!page)
        ThrowObjectNotSet();
    return page;
}

} // namespace Install
