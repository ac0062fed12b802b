/*
 * Turns exceptions into warning lines, and into an error event of the host tab when there is one.
 * A callback runs through Trap, and a failed StepResult goes on to the reporting step, which needs
 * no exception in flight. The helper for catch blocks instead rethrows the current exception to
 * read its text.
 */
#include "shared/Boundary.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/modGlobal.h"
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBoundary, "orba.boundary")
}

void AtBoundary(const QString &source, const std::function<void()> &fn)
{
    StepResult r;
    try {
        r = Trap(fn);
    } catch (...) {
        // Not one of ours nor a standard exception: there is nothing to tell but that it happened.
        qCWarning(lcBoundary) << source << "ended by an unknown exception";
        return;
    }
    if (r.failed())
        ReportAtBoundary(r, source);
}

void ReportAtBoundary(const StepResult &error, const QString &source)
{
    qCWarning(lcBoundary) << source << error.number << error.description;
    try {
        if (const auto tab = App().objTab)
            tab->FireRaiseError(error.number, source, error.description);
    } catch (const std::exception &e) {
        qCWarning(lcBoundary) << "host tab refused the report:" << e.what();
    } catch (...) {
        qCWarning(lcBoundary) << "host tab refused the report";
    }
}

void LogCaught(const QString &where)
{
    try {
        // Outside a catch block there is no current exception, and this bare throw would end the
        // program through std::terminate.
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcBoundary) << where << e.what();
    } catch (...) {
        qCWarning(lcBoundary) << where << "unknown exception";
    }
}
