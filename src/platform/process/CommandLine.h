#pragma once
#include "HiddenProcess.h"

namespace Process {

// A command line taken apart: the program and its arguments, each one whole.
struct CommandLine {
    QString program;
    QStringList arguments;
};

// Splits the one form the install road builds:
//   PROGRAM x -o+ -inul  "ARCHIVE" "DEST"
// into PROGRAM and {x, -o+, -inul, ARCHIVE, DEST}. A double quote inside a path, or any other
// form, raises OrbaError InvalidProcedureCall: no path can add or change an argument.
CommandLine SplitExtractorCommand(const QString &commandLine);

// Starts that command line hidden (SplitExtractorCommand, then StartHidden).
std::unique_ptr<HiddenProcess> Shell(const QString &commandLine);

// The extractor: CommonProgramFiles, then "Velmora" and "RARerurero.ZQ", with native separators.
// When CommonProgramFiles is not set, the "common" folder of the build stands in for it.
QString ExtractorPath();

} // namespace Process
