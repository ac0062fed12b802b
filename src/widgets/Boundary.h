#pragma once
#include <QString>
#include <functional>

// Runs fn where Qt calls us (an event handler, a slot, a timer tick): no exception gets past
// it. An error is reported to the host tab of the page opened last, with source as its source,
// or logged when there is no tab.
void AtBoundary(const QString &source, const std::function<void()> &fn);
