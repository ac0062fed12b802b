// The whole road from the app store page: opened in the host's frame, a free app added by a click
// on its tile, downloaded from the store, unpacked by the extractor and registered.
#include "TileWorld.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "shared/modGlobal.h"
#include "support/MsgBoxRecorder.h"
#include "widgets/PictureBox.h"
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int Wait = 60000; // an upper bound for the road's events, never a pace
}

TEST(AppListEndToEnd, AFreeAppAddedFromItsTileOnThePage)
{
    MsgBoxRecorder::Global()->Reset();
    TileWorld world;
    world.PublishApp(QStringLiteral("1001"));
    world.frame.resize(900, 700);
    world.frame.show();
    App().CatalogStartType = 1;
    clsAppList entry;
    ASSERT_EQ(entry.CreateTab(world.env.host.tab), 0);
    frmAppList *page = frmAppList::Instance();
    ASSERT_TRUE(page);
    AppList *list = page->appList();
    AppInfo *tile = nullptr;
    for (int i = 1; i < list->TileCount(); ++i)
        if (list->Tile(i)->ProductID() == QStringLiteral("1001"))
            tile = list->Tile(i);
    ASSERT_TRUE(tile);
    ASSERT_FALSE(tile->IsAdded());
    PictureBox *button = tile->findChild<PictureBox *>(QStringLiteral("picBtnAdd"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Added; }, Wait));
    EXPECT_TRUE(tile->IsAdded());
    EXPECT_EQ(world.env.db.count(QStringLiteral("t_AP_UserApp"), QStringLiteral("FAppID = '1001'")), 1);
    EXPECT_TRUE(QDir(world.env.host.login->values.value(QStringLiteral("AppPlatPath"))
                     + QStringLiteral("/AppService/1001")).exists());
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/catalogue-added.png")));
    page->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetAppState();
}
