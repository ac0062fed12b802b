#pragma once
#include <QString>

class HostWindow;

// Drives the host window as a person would, with synthesized mouse and key events on the real
// widgets, and saves a screenshot after each step into outDir. 0 when every step showed what it
// should; otherwise the first failing step is told on standard error and the result is 1.
// lastStep > 0 stops after that step, telling each step left out.
int RunDemoTour(HostWindow &host, const QString &outDir, int lastStep = 0);
