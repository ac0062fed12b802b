#include "widgets/Boundary.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/modGlobal.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWidgets, "orba.widgets")

void AtBoundary(const QString &source, const std::function<void()> &fn)
{
    const StepResult r = Trap(fn);
    if (!r.failed())
        return;
    try {
        if (auto tab = App().objTab) {
            tab->FireRaiseError(r.number, source, r.description);
            return;
        }
    } catch (...) {
    }
    qCWarning(lcWidgets) << source << r.number << r.description;
}
