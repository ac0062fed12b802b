/*
 * Prepares the state a catalogue page needs before each test, removes it afterwards, and reads the
 * page back as plain strings that tests can compare. SetUp seeds a company database in the dialect
 * given by the test parameter and hands its connect string to the fake host's login values. Open
 * goes through the entry class and returns the control of the page window, while NewControl fills
 * the shared App() state itself and needs no window. TearDown undoes this in a fixed order: page,
 * frame, shared state, database.
 */
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <QApplication>
#include <QFile>
#include <QTest>

void CatalogueFixture::SetUp()
{
    // The debug switch off, whatever the machine's own settings say.
    const QString registry = m_registryDir.filePath(QStringLiteral("registry.ini"));
    // Opening for writing creates the file empty, so the settings the variable points to hold no
    // entries.
    QFile f(registry);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    m_registry.Set(registry);

    company = std::make_unique<TempCompanyDb>(GetParam(), true);
    ASSERT_TRUE(company->isValid());
    ResetAppState();
    host.login->values[QStringLiteral("ConnectString")] = company->connectString();
    host.login->values[QStringLiteral("DataBaseType")] = QString::number(GetParam());
    host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("1");
    frameWindow = std::make_unique<QWidget>();
    frameWindow->setObjectName(QStringLiteral("HostFrame"));
    frameWindow->resize(900, 700);
    frameWindow->show(); // the host's frame is on screen when it opens a page
    host.frame->window = frameWindow.get();
}

void CatalogueFixture::TearDown()
{
    // The page is a child of the frame, so resetting the frame first would delete it without its
    // close steps. The database goes last because App().oDB can still hold a connection to it.
    ClosePage();
    frameWindow.reset();
    Settle();
    ResetAppState();
    company.reset();
}

void CatalogueFixture::Settle()
{
    // processEvents alone leaves deleteLater requests pending at this loop level, so they are sent
    // explicitly; the null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

AppList *CatalogueFixture::Open()
{
    clsAppList entry;
    EXPECT_EQ(entry.CreateTab(host.tab), 0);
    frmAppList *form = frmAppList::Instance();
    // CreateTab returns 0 even when it fails, so a null result here is what tells a test that no
    // page was loaded.
    return form ? form->appList() : nullptr;
}

std::unique_ptr<AppList> CatalogueFixture::NewControl(bool refresh)
{
    App().objTab = host.tab;
    App().DataBaseType = GetParam();
    // The first call in a test opens the connection; later controls share the same database
    // object.
    if (!App().oDB) {
        App().oDB = std::make_shared<CDB>();
        App().oDB->SetTabInfo(host.tab);
        EXPECT_TRUE(App().oDB->OpenConn(company->connectString()));
    }
    auto list = std::make_unique<AppList>();
    list->Initialize();
    if (refresh)
        list->Refresh();
    return list;
}

void CatalogueFixture::ClosePage()
{
    // With no page open only the queued deletions run, so TearDown can call this after a test that
    // closed the page itself.
    if (frmAppList *form = frmAppList::Instance())
        form->close();
    Settle();
}

void CatalogueFixture::AddApp(const QString &id, int group, const QString &caption, int orderIndex,
                              const QVariantMap &values)
{
    QVariantMap row{{QStringLiteral("FID"), id},
                    {QStringLiteral("FName"), QStringLiteral("HX_T") + id},
                    {QStringLiteral("FCaption"), caption},
                    {QStringLiteral("FDescription"), QStringLiteral("测试应用")},
                    {QStringLiteral("FPrice"), QStringLiteral("0")},
                    {QStringLiteral("FIsFree"), 1},
                    {QStringLiteral("FRating"), 40},
                    {QStringLiteral("FPopularity"), 10},
                    {QStringLiteral("FUpdateDate"), QStringLiteral("2024-05-01 10:00:00")},
                    {QStringLiteral("FGroupID"), group},
                    {QStringLiteral("FIsTest"), 0},
                    {QStringLiteral("FOrderIndex"), orderIndex}};
    // A given key replaces its default and a new key adds a column: FPrice "5" overrides "0",
    // while FDownloadURL becomes a thirteenth column.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    QStringList columns, marks;
    QVariantList params;
    // One pass fills all three lists, which keeps each name, mark and bound value at the same
    // position. The keys go into the statement as text, so they must be real column names.
    for (auto it = row.begin(); it != row.end(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_Application (%1) values (%2)")
                                  .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              params));
}

QStringList CatalogueFixture::ShownIds(const AppList &list)
{
    QStringList out;
    if (list.picHXBack()->isHidden())
        return out; // the panel holds the tiles of the page before
    // Tile 0 is left out, as in the other tile loops. isHidden looks at the tile's own flag, so
    // this also works for a control that is not on screen, where isVisible would be false
    // throughout.
    for (int i = 1; i < list.TileCount(); ++i)
        if (AppInfo *t = list.Tile(i); t && !t->isHidden())
            out << t->ProductID();
    return out;
}

QStringList CatalogueFixture::TabNames(const AppList &list)
{
    QStringList out;
    for (const auto &t : list.tabBar()->AllData())
        out << t->Name();
    return out;
}

QStringList CatalogueFixture::TabCaptions(const AppList &list)
{
    QStringList out;
    for (const auto &t : list.tabBar()->AllData())
        out << t->Caption();
    return out;
}

QString CatalogueFixture::Selected(const AppList &list)
{
    const auto t = list.tabBar()->SelectItem();
    return t ? t->Name() : QString();
}

void CatalogueFixture::ClickTab(AppList &list, const QString &name)
{
    NaviBar *bar = list.tabBar();
    const qint16 index = bar->AllData().Find(name);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_GT(index, 0) << name.toStdString();
    const auto tab = bar->AllData().Item(index);
    ASSERT_GT(tab->Width(), 0) << "the tab is shown";
    // The middle of the tab in the bar's own coordinates: Left 60 and Width 80 give x = 100.
    const QPoint at(int(tab->Left() + tab->Width() / 2), int(tab->Top() + tab->Height() / 2));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
}
