#pragma once
#include "HiddenProcess.h"
#include <QStringList>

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

// The extractor, "Velmora/RARerurero.ZQ" with native separators: under CommonProgramFiles when it
// is set; else the one beside the library, else the one beside the program (where an installation
// puts it); when neither is there, the path beside the library, so that a failure names it.
QString ExtractorPath();
// The same choice over given folders: commonFiles when not empty, else the first of besideFolders
// that holds the extractor, else the first of them.
QString ExtractorPathIn(const QString &commonFiles, const QStringList &besideFolders);

} // namespace Process
