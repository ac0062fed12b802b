#include "platform/registry/Registry.h"
#include "shared/RegistryFixture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sample mixes a UTF-8 byte order mark, both kinds of line end, comments and blanks around the
// equals sign. Changing a line can alter what several cases below prove.
const QByteArray kFile =
    "\xEF\xBB\xBF; the host's installation\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\r\n"
    "PATH = /opt/host/ \r\n"
    "isDebug=1\r\n"
    "# a comment\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Equation=a=b\r\n"
    "Empty=\r\n"
    "Twice=first\r\n"
    "Twice=second\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaTRADE\\Basic\\]\n"
    "PATH=/opt/trade/basic\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora\\OrbaPRODUCT]\n"
    "PATH=/opt/wow/\n"
    "名称=值\n";

struct ReadCase {
    const char *name;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
    QString key;
    QString value;
    QString expected;
};

class ReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValue, FollowsTheFileRules)
{
    RegistryFile file(kFile);
    const ReadCase &c = GetParam();
    // "<default>" does not occur in the sample, so getting it back means the value was not found.
    // A value that is present but empty gives an empty text instead.
    EXPECT_EQ(Registry::ReadValue(c.key, c.value, QStringLiteral("<default>")).toStdString(), c.expected.toStdString());
}

const QString kProduct = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT");

// Names match without regard to case, and a trailing backslash is ignored on either side. Only the
// first equals sign divides a line, so "Equation=a=b" gives "a=b". Of two lines for Twice the
// second counts. Keys do not borrow from each other: isDebug is 1 under kProduct but absent from
// the Wow6432Node key. The lambda turns each name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadValue,
    ::testing::Values(
        ReadCase{"Plain", kProduct, QStringLiteral("PATH"), QStringLiteral("/opt/host/")},
        ReadCase{"KeyAndNameInOtherCase", kProduct.toLower(), QStringLiteral("isdebug"), QStringLiteral("1")},
        ReadCase{"QuotesKeepBlanks", kProduct, QStringLiteral("Quoted"), QStringLiteral("  padded  ")},
        ReadCase{"EqualsSignInTheValue", kProduct, QStringLiteral("Equation"), QStringLiteral("a=b")},
        ReadCase{"EmptyValueIsPresent", kProduct, QStringLiteral("Empty"), QString()},
        ReadCase{"LaterLineWins", kProduct, QStringLiteral("Twice"), QStringLiteral("second")},
        ReadCase{"CommentIsNoValue", kProduct, QStringLiteral("# a comment"), QStringLiteral("<default>")},
        ReadCase{"MissingValue", kProduct, QStringLiteral("Nothing"), QStringLiteral("<default>")},
        ReadCase{"SectionTrailingBackslash",
                 QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaTRADE\\Basic"), QStringLiteral("PATH"),
                 QStringLiteral("/opt/trade/basic")},
        ReadCase{"KeyTrailingBackslash", kProduct + QStringLiteral("\\"), QStringLiteral("PATH"),
                 QStringLiteral("/opt/host/")},
        ReadCase{"ValuesStayInTheirKey", QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora\\OrbaPRODUCT"),
                 QStringLiteral("isDebug"), QStringLiteral("<default>")},
        ReadCase{"ParentKeyHoldsNothing", QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora"),
                 QStringLiteral("PATH"), QStringLiteral("<default>")},
        ReadCase{"NonAsciiNames", QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora\\OrbaPRODUCT"),
                 QStringLiteral("名称"), QStringLiteral("值")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Registry, MissingFileGivesTheDefault)
{
    RegistryFile file(kFile);
    // The fixture object stays in scope, so the lookup still goes to its path, where there is now
    // no file.
    QFile::remove(file.path());
    EXPECT_EQ(Registry::ReadValue(kProduct, QStringLiteral("PATH"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(Registry, DefaultFileLivesInTheUsersConfigFolder)
{
    ScopedEnv noFile("ORBA_REGISTRY");
    noFile.Unset();
    EXPECT_TRUE(Registry::RegistryFilePath().endsWith(QStringLiteral("/OrbaDeDizuv/registry.ini")));
    RegistryFile file("");
    EXPECT_EQ(Registry::RegistryFilePath(), file.path());
}

TEST(Registry, EachReadSeesTheFileAsItIsNow)
{
    RegistryFile file("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\nisDebug=0\n");
    EXPECT_EQ(Registry::ReadValue(kProduct, QStringLiteral("isDebug")), QStringLiteral("0"));
    // The same path gets new contents. A value remembered from the first read would still give 0
    // below.
    file.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\nisDebug=1\n");
    EXPECT_EQ(Registry::ReadValue(kProduct, QStringLiteral("isDebug")), QStringLiteral("1"));
}

TEST(UserSettings, SaveReadAndDeleteInTheChosenFolder)
{
    UserSettingsFolder folder;
    QDir dir(folder.path());
    // Nothing has been saved yet, so the caller's default must come back.
    EXPECT_EQ(Registry::GetSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug"),
                                   QStringLiteral("none")),
              QStringLiteral("none"));
    Registry::SaveSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug"),
                          QStringLiteral("on"));
    // The first argument names the file: application "Test" is kept in Test.ini inside the chosen
    // folder.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Test.ini"))));
    EXPECT_EQ(Registry::GetSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug")),
              QStringLiteral("on"));
    // Section and name are the ones just saved, so only the application can make the difference.
    EXPECT_EQ(Registry::GetSetting(QStringLiteral("Other"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug")),
              QString()) << "each application has its own file";
    Registry::DeleteSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug"));
    // After the deletion a read without a default gives an empty text and raises nothing.
    EXPECT_EQ(Registry::GetSetting(QStringLiteral("Test"), QStringLiteral("OrbaPlatform"), QStringLiteral("Debug")),
              QString());
}

} // namespace
