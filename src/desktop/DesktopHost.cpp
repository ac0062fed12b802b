/*
 * Walks from the shared App().objTab to the frame, and from there to its data, pages and items.
 * Each lookup builds on the one before and throws at the first missing link, so callers get a
 * usable object without testing for null.
 */
#include "desktop/DesktopHost.h"
#include "host/FuncViewInterfaces.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/modGlobal.h"

namespace {
// Adds the name of the missing link to the standard error text, which tells a missing tab from a
// missing frame or page.
OrbaError notSet(const QString &what)
{
    return OrbaError(ErrorNumber::ObjectNotSet, QString(),
                     ErrorNumber::Text(ErrorNumber::ObjectNotSet) + QStringLiteral(": ") + what);
}
} // namespace

namespace DesktopHost {

std::shared_ptr<HostTab> Tab()
{
    std::shared_ptr<HostTab> tab = App().objTab;
    if (!tab)
        throw notSet(QStringLiteral("objTab"));
    return tab;
}

std::shared_ptr<HostFrame> Frame()
{
    std::shared_ptr<HostFrame> frame = Tab()->Frame();
    if (!frame)
        throw notSet(QStringLiteral("Frame"));
    return frame;
}

std::shared_ptr<HostData> Data()
{
    std::shared_ptr<HostData> data = Frame()->Data();
    if (!data)
        throw notSet(QStringLiteral("Data"));
    return data;
}

std::shared_ptr<HostTab> Page(const QString &name)
{
    std::shared_ptr<HostTab> page = Frame()->Page(name);
    if (!page)
        throw notSet(name);
    return page;
}

FuncViewItems &DesktopItems()
{
    FuncViewPanel *view = Page(QStringLiteral("Desktop"))->ItemView();
    if (!view)
        throw notSet(QStringLiteral("ItemView"));
    // The items stay owned by the host's panel; fetch the reference again at each use instead of
    // storing it.
    return view->Items();
}

} // namespace DesktopHost
