/*
 * Exercises the demo host from its text files up to its pages. The first tests write small ini
 * files into a temporary folder and read them back, as raw sections and as login values. The frame
 * tests then build a frame from a login and a data object, fetch pages by name and fire events on
 * them. What those events leave behind is checked: counters, items in the desktop pane, or text
 * captured from the output streams. Desk items and app registrations go into the data object
 * first, and a page shows or opens them afterwards.
 */
#include "demohost/demo/DemoData.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoLogin.h"
#include "demohost/demo/IniText.h"

#include "support/FakeHost.h"
#include "support/TempCompanyDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IniText, SectionsMayBeRegistryKeyPathsAndNamesIgnoreCase)
{
    // The ConnectString line holds further equals signs, so a name must end at the first one:
    // "ConnectString" is the name and "Provider=SQLite;Data Source=/a,b/c.db" the whole value.
    const IniText ini = IniText::Parse("; comment\n# another\n"
                                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT]\n"
                                       "PATH = C:\\Program Files\\Orba\\ \n"
                                       "isDebug=1\n"
                                       "[Login]\nConnectString=Provider=SQLite;Data Source=/a,b/c.db\n");
    // The text has a blank after the last backslash of PATH; it must be trimmed, while the blank
    // inside "Program Files" stays.
    EXPECT_EQ(ini.Value("hkey_local_machine\\software\\velmora\\orbaproduct", "path").toStdString(), "C:\\Program Files\\Orba\\");
    EXPECT_EQ(ini.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT", "isDebug"), "1");
    // Values stand as written: no list splitting at commas, no comment at ";".
    EXPECT_EQ(ini.Value("Login", "ConnectString").toStdString(), "Provider=SQLite;Data Source=/a,b/c.db");
    EXPECT_EQ(ini.Value("Login", "Missing", "dflt"), "dflt");
}

TEST(IniText, WrittenFileReadsBackAndValuesStayOnOneLine)
{
    QTemporaryDir dir;
    IniText ini;
    ini.SetValue("A\\B", "PATH", "/x/y");
    // A raw line break would end the value in the file and leave "lines" as a line of its own, so
    // the break has to come back as a blank.
    ini.SetValue("A\\B", "Note", "two\nlines");
    ASSERT_TRUE(ini.Write(dir.filePath("r.ini"), "header"));
    bool ok = false;
    const IniText back = IniText::Read(dir.filePath("r.ini"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.Value("A\\B", "PATH"), "/x/y");
    EXPECT_EQ(back.Value("A\\B", "Note"), "two lines");
    // The flag still holds true from the first read, so the failed read has to clear it itself.
    IniText::Read(dir.filePath("none.ini"), &ok);
    EXPECT_FALSE(ok);
}

TEST(DemoLogin, ReadsEveryValueFromItsIniFile)
{
    QTemporaryDir dir;
    DemoLogin::Values v;
    v.productId = "pxb-01";
    v.productVersion = "3.0";
    v.clientUserId = "12";
    v.serviceAccount = "acct";
    v.serviceSession = "sess";
    v.connectString = "Provider=SQLite;Data Source=/tmp/c.db";
    v.appPlatPath = "/tmp/AppPlat/";
    // Zero is also what an unreadable type gives, so 1 shows that the number itself made the trip
    // through the file.
    v.dataBaseType = 1;
    ASSERT_TRUE(DemoLogin(v).WriteIni(dir.filePath("login.ini")));

    bool ok = false;
    const DemoLogin login = DemoLogin::FromIni(dir.filePath("login.ini"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(login.ProductID(), "pxb-01"); // as the file says: callers upper-case it themselves
    EXPECT_EQ(login.ProductVersion(), "3.0");
    EXPECT_EQ(login.ClientUserID(), "12");
    EXPECT_EQ(login.ServiceAccount(), "acct");
    EXPECT_EQ(login.ServiceSession(), "sess");
    EXPECT_EQ(login.ConnectString().toStdString(), "Provider=SQLite;Data Source=/tmp/c.db");
    EXPECT_EQ(login.AppPlatPath(), "/tmp/AppPlat/");
    EXPECT_EQ(login.DataBaseType(), 1);
}

TEST(DemoLogin, MissingFileOrValuesGiveEmptyValues)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("login.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The type is a word instead of a number and the other keys are absent: the first must read as
    // 0, the missing ones as empty strings.
    f.write("[Login]\nDataBaseType=access\n");
    // Closing flushes the buffered text; FromIni opens the file by its path and could otherwise
    // find it empty.
    f.close();
    const DemoLogin partial = DemoLogin::FromIni(dir.filePath("login.ini"));
    EXPECT_EQ(partial.DataBaseType(), 0);
    EXPECT_TRUE(partial.ClientUserID().isEmpty());
    bool ok = true;
    DemoLogin::FromIni(dir.filePath("none.ini"), &ok);
    EXPECT_FALSE(ok);
}

class DemoFrameTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the folder must come before
    // m_data, which takes its paths from it, and m_login and m_data before m_frame. Destruction
    // runs the other way, which removes the folder last.
    QTemporaryDir m_dir;
    std::shared_ptr<DemoLogin> m_login = std::make_shared<DemoLogin>(DemoLogin::Values{});
    std::shared_ptr<DemoData> m_data =
        std::make_shared<DemoData>(m_dir.filePath("company.db"), m_dir.filePath("host.db"), "1");
    std::shared_ptr<DemoFrame> m_frame = DemoFrame::Create(m_login, m_data);
};

TEST_F(DemoFrameTest, KeepsTheHostPagesByName)
{
    for (const QString name : {"Desktop", "BaseInfo", "SeqBook", "Report"}) {
        auto page = m_frame->Page(name);
        ASSERT_TRUE(page) << name.toStdString();
        EXPECT_EQ(page->Frame(), m_frame);
        EXPECT_EQ(page, m_frame->Page(name)); // the same page each time
    }
    // A name that is not a host page gives a null page instead of creating one, and so does the
    // empty name.
    EXPECT_FALSE(m_frame->Page("Warning"));
    EXPECT_FALSE(m_frame->Page(""));
    EXPECT_EQ(m_frame->Login(), m_login);
    EXPECT_EQ(m_frame->Data(), m_data);
}

TEST_F(DemoFrameTest, RefreshesAreCountedPerPage)
{
    int reloads = 0;
    // Page and DemoPage lead to the same object: refreshes fired through the first show up in the
    // counter of the second. Desktop is fired twice and Report once, and the callback hangs on
    // Desktop alone, so reloads ends at 2 and not 3.
    m_frame->DemoPage("Desktop")->addOnRefresh([&] { ++reloads; });
    m_frame->Page("Desktop")->FireRefresh(true);
    m_frame->Page("Desktop")->FireRefresh(true);
    m_frame->Page("Report")->FireRefresh(true);
    EXPECT_EQ(m_frame->DemoPage("Desktop")->refreshCount(), 2);
    EXPECT_EQ(m_frame->DemoPage("Report")->refreshCount(), 1);
    EXPECT_EQ(m_frame->DemoPage("SeqBook")->refreshCount(), 0);
    EXPECT_EQ(reloads, 2);
}

TEST_F(DemoFrameTest, ReportedErrorsGoToStandardError)
{
    testing::internal::CaptureStderr();
    m_frame->Page("Desktop")->FireRaiseError(5, "frmAppList.Form_Load", "boom");
    // With an empty source the " in ..." part is dropped, giving "error 7 on Frame: no source".
    m_frame->FireRaiseError(7, "", "no source");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error 5 on Desktop in frmAppList.Form_Load: boom"), std::string::npos) << err;
    EXPECT_NE(err.find("error 7 on Frame: no source"), std::string::npos) << err;
}

TEST_F(DemoFrameTest, DesktopPaneShowsTheDeskItemsAfterARefresh)
{
    TempCompanyDb db;
    // The host database gets a second name because the fixture's own data object already uses
    // host.db in this folder.
    auto data = std::make_shared<DemoData>(db.path(), m_dir.filePath("host2.db"), "1");
    auto frame = DemoFrame::Create(m_login, data);
    auto desktop = frame->Page("Desktop");
    ASSERT_TRUE(desktop->ItemView());
    EXPECT_EQ(desktop->ItemView()->Items().Count(), 0);
    EXPECT_FALSE(frame->Page("Report")->ItemView()); // the other pages have no pane

    FakeFuncViewItem item("HX_Attend");
    item.SetName("HX_Attend");
    item.SetCaption("Attend");
    item.SetInfo("FID", "1001");
    item.SetInfo("FProductCode", "HX_Attend");
    ASSERT_TRUE(data->AddDeskItem(&item));
    EXPECT_FALSE(desktop->ItemView()->Items().Exists("HX_Attend")); // not before the host reloads
    desktop->FireRefresh(true);
    ASSERT_TRUE(desktop->ItemView()->Items().Exists("HX_Attend"));
    // This plain pointer is used only until the next refresh, after which the pane no longer holds
    // the item.
    FuncViewItem *shown = desktop->ItemView()->Items().Item("HX_Attend");
    EXPECT_EQ(shown->Caption(), "Attend");
    EXPECT_EQ(shown->Info("FID").toString(), "1001");

    ASSERT_TRUE(data->RemoveDeskItem(&item));
    desktop->FireRefresh(true);
    EXPECT_FALSE(desktop->ItemView()->Items().Exists("HX_Attend"));
}

TEST_F(DemoFrameTest, PagesDoNotKeepTheFrameAlive)
{
    // The fixture's pointer must be the only owner of the frame. If a page held a shared pointer
    // back, the two would keep each other alive and reset() would free nothing. A page that
    // outlives its frame answers null from Frame().
    std::weak_ptr<DemoFrame> weak = m_frame;
    auto page = m_frame->Page("Desktop");
    m_frame.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(page->Frame());
}

TEST_F(DemoFrameTest, OpenAppNamesTheRegisteredEntry)
{
    // The folder bears the id of the app, and the entry is resolved against it: "bin/attend"
    // becomes 1001/bin/attend below the temporary folder.
    QDir().mkpath(m_dir.filePath("1001"));
    QFile f(m_dir.filePath("1001/config.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<app id="1001" caption="Attend"><entry>bin/attend</entry></app>)");
    f.close();
    ASSERT_TRUE(m_data->SetupAppInfo(m_dir.filePath("1001/config.xml")).toBool());
    testing::internal::CaptureStdout();
    m_frame->Page("Desktop")->OpenApp("1001");
    // An id that was never registered still prints a line, so the request does not vanish
    // silently.
    m_frame->Page("Desktop")->OpenApp("9999");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("open app 1001 (Attend): " + m_dir.path().toStdString() + "/1001/bin/attend"), std::string::npos) << out;
    EXPECT_NE(out.find("open app 9999: not registered"), std::string::npos) << out;
}

} // namespace
