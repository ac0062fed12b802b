/*
 * Checks which config.xml files the demo host accepts as an app and what it keeps of them. Each
 * case of a table is written into a folder named 1001 and handed to SetupAppInfo, whose result
 * must agree with the number of registered apps. Further tests follow accepted values into
 * FindApp, register one app twice and use an id full of SQL characters. The last two call
 * AppConfig directly, for the reason of a refusal and for a round trip through its XML writer.
 */
#include "demohost/demo/AppConfig.h"
#include "demohost/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TempCompanyDb.h"

namespace {

// The name becomes the suffix of the test's name, so googletest needs it unique and made of
// letters, digits and underscores.
struct ConfigCase {
    const char *name;
    const char *text; // nullptr: no file at all
    bool registered;
};

// Id and caption are required, while version and entry may be absent. EntryClimbingOut starts with
// a harmless folder: bin/.. is back in 1001, the next .. is its parent, so other/run would lie
// beside the app's folder. A check for a leading ".." alone would let it pass. The drive path must
// be refused on every platform the test runs on.
const ConfigCase kCases[] = {
    {"Full", R"(<?xml version="1.0" encoding="UTF-8"?><app id="1001" caption="考勤助手" version="1.2"><entry>bin/attend</entry></app>)", true},
    {"OnlyIdAndCaption", R"(<app id="1001" caption="发票助手"/>)", true},
    {"UnknownChildrenAreIgnored", R"(<app id="1001" caption="x"><note>hi</note><entry>run.sh</entry></app>)", true},
    // The package lies in the folder of app 1001; it may not register itself as another app.
    {"AnotherAppsId", R"(<app id="1002" caption="x"/>)", false},
    {"AnIdOfAnotherCase", R"(<app id="1001A" caption="x"/>)", false},
    {"MissingFile", nullptr, false},
    {"EmptyFile", "", false},
    {"NotXml", "id=1001 caption=Attend", false},
    {"Truncated", R"(<?xml version="1.0"?><app id="1001" caption="x"><entry>a</entry>)", false},
    {"MismatchedTags", R"(<app id="1001" caption="x"><entry>a</app></entry>)", false},
    {"ContentAfterRoot", R"(<app id="1001" caption="x"/><app id="1002" caption="y"/>)", false},
    {"OtherRoot", R"(<package id="1001" caption="x"/>)", false},
    {"MissingId", R"(<app caption="x"/>)", false},
    {"BlankId", R"(<app id="  " caption="x"/>)", false},
    {"MissingCaption", R"(<app id="1001"/>)", false},
    {"AbsoluteEntry", R"(<app id="1001" caption="x"><entry>/usr/bin/sh</entry></app>)", false},
    {"EntryClimbingOut", R"(<app id="1001" caption="x"><entry>bin/../../other/run</entry></app>)", false},
    {"WindowsDriveEntry", R"(<app id="1001" caption="x"><entry>C:\tools\run.exe</entry></app>)", false},
};

class SetupAppInfoTest : public ::testing::TestWithParam<ConfigCase> {
protected:
    QString writeConfig(const char *text)
    {
        const QString path = m_dir.filePath(QStringLiteral("AppService/1001/config.xml"));
        // The folder is made even when there is no text, so that MissingFile lacks the file alone.
        // An empty text is another case: it creates a file of zero bytes.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (text) {
            // The file object ends with this block, which closes and flushes it before the caller
            // hands the path on.
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        return path;
    }
    QTemporaryDir m_dir;
    TempCompanyDb m_db;
};

TEST_P(SetupAppInfoTest, RegistersOnlyAWellFormedConfig)
{
    const ConfigCase &c = GetParam();
    DemoData data(m_db.path(), m_dir.filePath("host.db"), "1");
    const QString path = writeConfig(c.text);
    const QVariant result = data.SetupAppInfo(path);
    EXPECT_EQ(result.toBool(), c.registered);
    // The result alone would not show a refused config that still left a row behind, so the stored
    // apps are counted too.
    EXPECT_EQ(data.RegisteredApps().size(), c.registered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Configs, SetupAppInfoTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SetupAppInfo, KeepsWhatTheConfigSays)
{
    QTemporaryDir dir;
    TempCompanyDb db;
    const QString path = dir.filePath("1001/config.xml");
    QDir().mkpath(dir.filePath("1001"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?><app id="1001" caption="考勤助手" version="1.2"><entry>bin/attend</entry></app>)");
    f.close();

    DemoData data(db.path(), dir.filePath("host.db"), "1");
    ASSERT_TRUE(data.SetupAppInfo(path).toBool());
    const DemoData::RegisteredApp app = data.FindApp("1001");
    EXPECT_EQ(app.caption, QString::fromUtf8("考勤助手"));
    EXPECT_EQ(app.version, "1.2");
    EXPECT_EQ(app.entry, "bin/attend");
    // The folder is that of the config file, and the entry is kept relative as written, not joined
    // to it.
    EXPECT_EQ(app.folder, QFileInfo(path).absolutePath());
    // Looking up an unknown id gives an app with an empty id; callers test that field.
    EXPECT_TRUE(data.FindApp("1002").id.isEmpty());
}

TEST(SetupAppInfo, RegisteringAgainReplacesTheApp)
{
    QTemporaryDir dir;
    TempCompanyDb db;
    DemoData data(db.path(), dir.filePath("host.db"), "1");
    const QString path = dir.filePath("1001/config.xml");
    QDir().mkpath(dir.filePath("1001"));
    // Both passes write the same path and id and differ only in the version, so the second must
    // overwrite the first entry: one app is left, at 2.0.
    for (const char *version : {"1.0", "2.0"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("<app id=\"1001\" caption=\"x\" version=\"%1\"/>").arg(version).toUtf8());
        f.close();
        ASSERT_TRUE(data.SetupAppInfo(path).toBool());
    }
    // This has to stop the test on failure, because first() may not be called on an empty list.
    ASSERT_EQ(data.RegisteredApps().size(), 1);
    EXPECT_EQ(data.RegisteredApps().first().version, "2.0");
}

TEST(SetupAppInfo, AnIdWithQuotesIsKeptAsText)
{
    QTemporaryDir dir;
    TempCompanyDb db;
    DemoData data(db.path(), dir.filePath("host.db"), "1");
    // The folder must carry the same odd name, since a config is accepted only for the app its
    // folder is named after. The quote would end an SQL string literal, so finding the app again
    // by its full id shows that it was stored and looked up as a value.
    const QString id = QStringLiteral("x'); drop table h_App; --");
    QDir().mkpath(dir.filePath(id));
    const QString path = dir.filePath(id + QStringLiteral("/config.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<app id="x'); drop table h_App; --" caption="&quot;q&quot;"/>)");
    f.close();
    ASSERT_TRUE(data.SetupAppInfo(path).toBool());
    EXPECT_EQ(data.FindApp("x'); drop table h_App; --").caption, "\"q\"");
}

TEST(AppConfig, SaysWhyAConfigIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<app caption="x"/>)");
    f.close();
    QString why;
    // The output pointer may be null when only the verdict and the reason are wanted.
    EXPECT_FALSE(AppConfig::Read(path, nullptr, &why));
    EXPECT_TRUE(why.contains("id")) << why.toStdString();
}

} // namespace

TEST(AppConfig, WhatIsWrittenReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    // The ampersand, quotes and angle brackets have a meaning in XML. ToXml must escape them and
    // Read must undo it, in attributes such as the caption as well as in the entry; an unescaped
    // "&" would make the file malformed.
    const AppConfig written{QStringLiteral("1001"), QStringLiteral("考勤 & \"助手\" <x>"), QStringLiteral("1.2"),
                            QStringLiteral("bin/a&b")};
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(written.ToXml());
    f.close();
    AppConfig read;
    QString why;
    ASSERT_TRUE(AppConfig::Read(path, &read, &why)) << why.toStdString();
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.caption, written.caption);
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.entry, written.entry);
}
