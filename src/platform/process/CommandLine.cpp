#include "CommandLine.h"
#include "platform/error/OrbaError.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <dlfcn.h>

namespace Process {

CommandLine SplitExtractorCommand(const QString &commandLine)
{
    static const QString switches = QStringLiteral(" x -o+ -inul  \"");
    static const QRegularExpression paths(QStringLiteral("\\A([^\"]*)\" \"([^\"]*)\"\\z"));
    const auto refuse = [] {
        return OrbaError::InvalidProcedureCall(QStringLiteral("Shell"));
    };
    const qsizetype at = commandLine.indexOf(switches);
    if (at <= 0)
        throw refuse();
    CommandLine cmd;
    cmd.program = commandLine.left(at);
    if (cmd.program.contains(QLatin1Char('"')))
        throw refuse();
    const QRegularExpressionMatch m = paths.match(commandLine.mid(at + switches.size()));
    if (!m.hasMatch())
        throw refuse();
    cmd.arguments = QStringList{QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"),
                                m.captured(1), m.captured(2)};
    return cmd;
}

std::unique_ptr<HiddenProcess> Shell(const QString &commandLine)
{
    const CommandLine cmd = SplitExtractorCommand(commandLine);
    return StartHidden(cmd.program, cmd.arguments);
}

namespace {

QString extractorUnder(const QString &folder)
{
    return QDir::toNativeSeparators(folder + QStringLiteral("/Velmora/RARerurero.ZQ"));
}

// The folder of the file that holds this code: the shared library, or the program it is linked into.
QString libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&extractorUnder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
}

} // namespace

QString ExtractorPathIn(const QString &commonFiles, const QStringList &besideFolders)
{
    if (!commonFiles.isEmpty())
        return extractorUnder(commonFiles);
    for (const QString &folder : besideFolders) {
        if (QFileInfo(extractorUnder(folder)).isFile())
            return extractorUnder(folder);
    }
    return besideFolders.isEmpty() ? QString() : extractorUnder(besideFolders.first());
}

QString ExtractorPath()
{
    QStringList beside;
    const QString library = libraryFolder();
    if (!library.isEmpty())
        beside << library;
    beside << QCoreApplication::applicationDirPath();
    return ExtractorPathIn(qEnvironmentVariable("CommonProgramFiles"), beside);
}

} // namespace Process
