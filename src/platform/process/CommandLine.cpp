#include "CommandLine.h"
#include "platform/error/OrbaError.h"
#include <QDir>
#include <QRegularExpression>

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

QString ExtractorPath()
{
    QString base = qEnvironmentVariable("CommonProgramFiles");
    if (base.isEmpty())
        base = QStringLiteral(ORBA_COMMON_DIR);
    return QDir::toNativeSeparators(base + QStringLiteral("/Velmora/RARerurero.ZQ"));
}

} // namespace Process
