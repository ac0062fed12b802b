#include "platform/process/CommandLine.h"
#include "platform/error/OrbaError.h"
#include "support/ScopedEnv.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Process;

TEST(SplitExtractorCommand, TheRoadsFormSplitsIntoWholeArguments)
{
    // The program path is not quoted, so blanks cannot mark its end: cutting at the first blank
    // would turn "/Common Files/Velmora/..." into "/Common". The fixed switches after it are the
    // boundary.
    struct Case { const char *name; QString text; QString program; QString archive; QString dest; } cases[] = {
        {"plain", QStringLiteral("/c/Velmora/RARerurero.ZQ x -o+ -inul  \"/a/p.rar\" \"/a\""),
         QStringLiteral("/c/Velmora/RARerurero.ZQ"), QStringLiteral("/a/p.rar"), QStringLiteral("/a")},
        {"blanks in every part",
         QStringLiteral("/Common Files/Velmora/RARerurero.ZQ x -o+ -inul  \"/App Service/my app.rar\" \"/App Service/x y\""),
         QStringLiteral("/Common Files/Velmora/RARerurero.ZQ"), QStringLiteral("/App Service/my app.rar"),
         QStringLiteral("/App Service/x y")},
        {"windows paths", QStringLiteral("C:\\Program Files\\Common Files\\Velmora\\RARerurero.ZQ x -o+ -inul  \"D:\\AppService\\A1\\包.rar\" \"D:\\AppService\\A1\""),
         QStringLiteral("C:\\Program Files\\Common Files\\Velmora\\RARerurero.ZQ"),
         QStringLiteral("D:\\AppService\\A1\\包.rar"), QStringLiteral("D:\\AppService\\A1")},
        {"shell characters stay text", QStringLiteral("/x/R x -o+ -inul  \"/t/$(rm -rf ~);`id`.rar\" \"/t/a|b&c\""),
         QStringLiteral("/x/R"), QStringLiteral("/t/$(rm -rf ~);`id`.rar"), QStringLiteral("/t/a|b&c")},
        {"empty target", QStringLiteral("/x/R x -o+ -inul  \"/t/p.rar\" \"\""), QStringLiteral("/x/R"),
         QStringLiteral("/t/p.rar"), QString()},
    };
    for (const auto &c : cases) {
        const CommandLine cmd = SplitExtractorCommand(c.text);
        EXPECT_EQ(cmd.program, c.program) << c.name;
        // Comparing the whole list also fixes the count. With an empty target the fifth argument
        // must still be there as an empty string; four arguments would fail.
        EXPECT_EQ(cmd.arguments, (QStringList{QStringLiteral("x"), QStringLiteral("-o+"), QStringLiteral("-inul"),
                                              c.archive, c.dest}))
            << c.name;
    }
}

TEST(SplitExtractorCommand, OtherFormsAndQuotesInPathsAreRefused)
{
    struct Case { const char *name; QString text; } cases[] = {
        {"quote in the archive adds an argument", QStringLiteral("/x/R x -o+ -inul  \"/t/a\" \"-y\" \"/t\"")},
        {"quote in the target", QStringLiteral("/x/R x -o+ -inul  \"/t/p.rar\" \"/t\"x\"")},
        {"quote in the program", QStringLiteral("/x/\"R x -o+ -inul  \"/t/p.rar\" \"/t\"")},
        {"one blank after the switches", QStringLiteral("/x/R x -o+ -inul \"/t/p.rar\" \"/t\"")},
        {"other switches", QStringLiteral("/x/R x -o- -inul  \"/t/p.rar\" \"/t\"")},
        {"no program", QStringLiteral(" x -o+ -inul  \"/t/p.rar\" \"/t\"")},
        {"unquoted paths", QStringLiteral("/x/R x -o+ -inul  /t/p.rar /t")},
        {"target missing", QStringLiteral("/x/R x -o+ -inul  \"/t/p.rar\"")},
        {"trailing text", QStringLiteral("/x/R x -o+ -inul  \"/t/p.rar\" \"/t\" ; rm -rf /")},
        {"two blanks between paths", QStringLiteral("/x/R x -o+ -inul  \"/t/p.rar\"  \"/t\"")},
        {"empty", QString()},
    };
    for (const auto &c : cases) {
        try {
            SplitExtractorCommand(c.text);
            ADD_FAILURE() << "accepted: " << c.name;
        } catch (const OrbaError &e) {
            EXPECT_EQ(e.number(), ErrorNumber::InvalidProcedureCall) << c.name;
        }
    }
}

TEST(SplitExtractorCommand, ShellStartsTheSplitCommand)
{
    // A stand-in program that writes down the arguments it was given.
    QTemporaryDir dir;
    // The blank in the file name carries the unquoted program path through to a real start.
    const QString program = dir.filePath(QStringLiteral("record args"));
    {
        // The inner scope closes the file before the start: its contents are then written out, and
        // Linux refuses to execute a file still open for writing.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script finds its own folder from $0, so the result does not depend on the working
        // directory, and the quoted "$@" writes one line for each argument.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n");
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A shell in between would expand $HOME and end the command at the semicolon; the recorded
    // text must hold both unchanged.
    auto p = Shell(program + QStringLiteral(" x -o+ -inul  \"/a b/p.rar\" \"$HOME;x\""));
    ASSERT_EQ(WaitForExitCode(*p), 0);
    QFile args(dir.filePath(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("x\n-o+\n-inul\n/a b/p.rar\n$HOME;x\n"));
    // The program exists and has just run, so this refusal comes from the form of the text.
    EXPECT_THROW(Shell(program + QStringLiteral(" -c \"exit 0\"")), OrbaError);
}

TEST(ExtractorPath, FollowsCommonProgramFiles)
{
    const ScopedEnv env("CommonProgramFiles", QStringLiteral("/opt/Common Files"));
    EXPECT_EQ(ExtractorPath(), QStringLiteral("/opt/Common Files/Velmora/RARerurero.ZQ"));
}

TEST(ExtractorPath, WithoutTheVariableTheOneBesideTheLibraryOrTheProgramIsUsed)
{
    QTemporaryDir library, program;
    const QString besideProgram = program.path() + QStringLiteral("/Velmora/RARerurero.ZQ");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(besideProgram).path()));
    QFile(besideProgram).open(QIODevice::WriteOnly);
    const QStringList beside{library.path(), program.path()};
    EXPECT_EQ(ExtractorPathIn(QString(), beside), besideProgram);
    EXPECT_EQ(ExtractorPathIn(QStringLiteral("/opt/c"), beside), QStringLiteral("/opt/c/Velmora/RARerurero.ZQ"));

    const QString besideLibrary = library.path() + QStringLiteral("/Velmora/RARerurero.ZQ");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(besideLibrary).path()));
    QFile(besideLibrary).open(QIODevice::WriteOnly);
    EXPECT_EQ(ExtractorPathIn(QString(), beside), besideLibrary);
}

TEST(ExtractorPath, WhenNoneIsThereThePathBesideTheLibraryIsNamed)
{
    QTemporaryDir library, program;
    EXPECT_EQ(ExtractorPathIn(QString(), {library.path(), program.path()}),
              library.path() + QStringLiteral("/Velmora/RARerurero.ZQ"));
    // Linked statically, the library is this test program.
    for (const bool set : {false, true}) {
        ScopedEnv env("CommonProgramFiles");
        if (set)
            env.Set(QString()); // set, but empty
        else
            env.Unset();
        EXPECT_EQ(ExtractorPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Velmora/RARerurero.ZQ"));
    }
}

TEST(ExtractorPath, TheTestsUseTheBuildsCopy)
{
    const QFileInfo extractor(ExtractorPath());
    EXPECT_TRUE(extractor.isExecutable()) << extractor.filePath().toStdString();
    EXPECT_EQ(extractor.fileName(), QStringLiteral("RARerurero.ZQ"));
    EXPECT_EQ(extractor.dir().dirName(), QStringLiteral("Velmora"));
}
