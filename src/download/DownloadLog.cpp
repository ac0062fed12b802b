#include "DownloadLog.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/modGlobal.h"

Q_LOGGING_CATEGORY(lcDownload, "orba.download")

void ReportTickError(const StepResult &error, const QString &source)
{
    qCWarning(lcDownload) << source << error.number << error.description;
    const StepResult r = Trap([&] {
        if (const auto tab = App().objTab)
            tab->FireRaiseError(error.number, source, error.description);
    });
    if (r.failed())
        qCWarning(lcDownload) << "host tab refused the report:" << r.description;
}
