#pragma once
#include <QLoggingCategory>

struct StepResult;

Q_DECLARE_LOGGING_CATEGORY(lcDownload)

// An error caught where Qt called us (a timer tick, a list event): reported to the host tab
// when there is one, else logged.
void ReportTickError(const StepResult &error, const QString &source);
