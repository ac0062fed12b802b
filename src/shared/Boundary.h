#pragma once
#include <QString>
#include <functional>

struct StepResult;

// Where Qt calls us (a timer tick, a slot, an event handler) no error may escape. AtBoundary runs fn
// and reports what it raised; ReportAtBoundary reports an error already caught. A report is a
// warning line and, when a page has been opened, the host tab's RaiseError with source as its source.
void AtBoundary(const QString &source, const std::function<void()> &fn);
void ReportAtBoundary(const StepResult &error, const QString &source);

// Inside a catch block whose caller goes on without the error (a step that answers false):
// writes what was caught as one warning line, so that no error vanishes unseen.
void LogCaught(const QString &where);
