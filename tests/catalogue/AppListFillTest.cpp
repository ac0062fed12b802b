// How the catalogue control fills its tiles from the catalogue rows, and its two timers.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

namespace {

using AppListFill = CatalogueFixture;

// Checks the way from catalogue rows to tiles: rows go into the company database first, a control
// is then made or reloaded, and the tiles are read back through their properties. Index 0 is the
// template, so the search here starts at 1, and it passes over hidden tiles because tiles are
// reused and a hidden one can still carry the id of an earlier page. The later tests follow the
// same tiles through a page change and through the delayed reload after an update.
AppInfo *tileOf(const AppList &list, const QString &id)
{
    for (int i = 1; i < list.TileCount(); ++i)
        if (AppInfo *t = list.Tile(i); t && !t->isHidden() && t->ProductID() == id)
            return t;
    return nullptr;
}

} // namespace

// Group 5 gets four rows that differ in what they leave out: a complete one, one with nulls, and
// two that vary the rating. The order index decides the tile, so the null row with index 2 lands
// on tile 2, between 9001 and 9003.
TEST_P(AppListFill, EveryPropertyFromItsColumnAndNullsGiveTheDefaults)
{
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_AppGroup (FGroupID, FGroupName) values (5, '测试分组')")));
    AddApp(QStringLiteral("9001"), 5, QStringLiteral("全部字段"), 1,
           {{QStringLiteral("FName"), QStringLiteral("HX_Full")},
            {QStringLiteral("FDownloadURL"), QStringLiteral("http://127.0.0.1:1/a.rar")},
            {QStringLiteral("FDetailURL"), QStringLiteral("http://127.0.0.1:1/detail")},
            {QStringLiteral("FOrderURL"), QStringLiteral("http://127.0.0.1:1/order")},
            {QStringLiteral("FPrice"), QStringLiteral("12.50")},
            {QStringLiteral("FIsFree"), 0},
            {QStringLiteral("FRating"), 45},
            {QStringLiteral("FDescription"), QStringLiteral("一段描述")},
            {QStringLiteral("FPopularity"), 77},
            {QStringLiteral("FUpdateDate"), QStringLiteral("2024-05-12 09:30:00")}});
    // Every column null but the group and the order.
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_Application (FGroupID, FOrderIndex) values (5, 2)")));
    AddApp(QStringLiteral("9003"), 5, QStringLiteral("四分"), 3, {{QStringLiteral("FRating"), 40}});
    AddApp(QStringLiteral("9004"), 5, QStringLiteral("满分"), 4, {{QStringLiteral("FRating"), 100}});
    // Has to be set before the control is made, because the start tab is chosen while it loads; 5
    // selects the tab key5.
    App().CatalogStartType = 5;
    auto list = NewControl();
    ASSERT_EQ(Selected(*list), QStringLiteral("key5"));
    ASSERT_EQ(ShownIds(*list), (QStringList{QStringLiteral("9001"), QStringLiteral("0"), QStringLiteral("9003"),
                                            QStringLiteral("9004")}));

    AppInfo *full = list->Tile(1);
    EXPECT_EQ(full->productCode(), QStringLiteral("HX_Full"));
    EXPECT_EQ(full->AppCaption(), QStringLiteral("全部字段"));
    EXPECT_EQ(full->DownloadURL(), QStringLiteral("http://127.0.0.1:1/a.rar"));
    EXPECT_EQ(full->OrderURL(), QStringLiteral("http://127.0.0.1:1/order"));
    EXPECT_FALSE(full->Free());
    // The rating column holds tenths: 45 reads 4.5, while 40 reads 4 and 100 reads 10, without a
    // trailing ".0".
    EXPECT_EQ(full->Grade(), QStringLiteral("4.5"));
    EXPECT_EQ(full->Description(), QStringLiteral("一段描述"));
    EXPECT_EQ(full->SaleCount(), QStringLiteral("77"));
    EXPECT_EQ(full->URL(), QStringLiteral("http://127.0.0.1:1/detail"));
    EXPECT_EQ(full->UpdateDate(), QStringLiteral("2024-05-12")) << "yyyy-mm-dd";
    EXPECT_EQ(full->Price(), QStringLiteral("12.50"));
    EXPECT_FALSE(full->IsAdded());
    EXPECT_FALSE(full->IsUpdateItem());

    // A null text or date gives an empty string and a null number gives "0", the product id
    // included. That is why this row appears as "0" in the list of ids above.
    AppInfo *nulls = list->Tile(2);
    EXPECT_EQ(nulls->ProductID(), QStringLiteral("0"));
    EXPECT_EQ(nulls->productCode(), QString());
    EXPECT_EQ(nulls->AppCaption(), QString());
    EXPECT_EQ(nulls->DownloadURL(), QString());
    EXPECT_EQ(nulls->OrderURL(), QString());
    EXPECT_FALSE(nulls->Free());
    EXPECT_EQ(nulls->Grade(), QStringLiteral("0"));
    EXPECT_EQ(nulls->Description(), QString());
    EXPECT_EQ(nulls->SaleCount(), QStringLiteral("0"));
    EXPECT_EQ(nulls->URL(), QString());
    EXPECT_EQ(nulls->UpdateDate(), QString());
    EXPECT_EQ(nulls->Price(), QStringLiteral("0"));
    EXPECT_FALSE(nulls->IsAdded()) << "app \"0\" is not the user's";

    EXPECT_EQ(list->Tile(3)->Grade(), QStringLiteral("4"));
    EXPECT_EQ(list->Tile(4)->Grade(), QStringLiteral("10"));
    // Four rows and the template make 5; a fifth page tile is not made in advance.
    EXPECT_EQ(list->TileCount(), 5) << "tiles are made as a page needs them";
    EXPECT_TRUE(Reports().empty());
}

// The group is looked at before the user's own apps: group 2 counts as added without a user row,
// group 4 does not count even with one, and other groups such as 5 follow t_AP_UserApp.
TEST_P(AppListFill, AddedByGroupOrByTheUsersOwnApps)
{
    struct Case {
        const char *name;
        QString id;
        int group;
        bool userHasIt;
        bool added;
    };
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_AppGroup (FGroupID, FGroupName) values (5, '测试分组')")));
    const Case cases[] = {
        {"ProductGroupAlways", QStringLiteral("9101"), 2, false, true},
        {"RecommendedGroupNever", QStringLiteral("9102"), 4, true, false},
        {"OtherGroupByUserApp", QStringLiteral("9103"), 5, true, true},
        {"OtherGroupNotTheUsers", QStringLiteral("9104"), 5, false, false},
    };
    for (const Case &c : cases) {
        // All four apps share one caption, so a single search brings them onto one page although
        // they belong to different groups.
        AddApp(c.id, c.group, QStringLiteral("归属测试"), 900);
        if (c.userHasIt)
            ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, ?, 1)"),
                                      {c.id}));
    }
    auto list = NewControl();
    list->txtKeyWord()->setText(QStringLiteral("归属测试"));
    list->DoSearch(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up by id, since the order of four rows with the same order index is not what is
        // tested.
        AppInfo *tile = tileOf(*list, c.id);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->IsAdded(), c.added);
    }
}

// A page change moves within the recordset already read. The same recordset before and after shows
// that no query ran, and the differing ids show that the tiles were filled again.
TEST_P(AppListFill, PageChangeReadsNoNewList)
{
    // Group 1 has more than five apps, which a second page needs.
    App().CatalogStartType = 1;
    auto list = NewControl();
    const auto rs = list->rsApp();
    const QStringList first = ShownIds(*list);
    list->Pagination()->RefreshUI(2);
    EXPECT_EQ(list->rsApp(), rs);
    EXPECT_NE(ShownIds(*list), first);
    list->Pagination()->RefreshUI(1);
    EXPECT_EQ(ShownIds(*list), first);
    EXPECT_EQ(list->TileCount(), 6) << "five tiles besides the template, reused";
}

// The updatable app is exchanged for another while the tab is open: 1004 becomes current and 1007
// becomes old. The count stays 1, so the new id is what proves that the list was read again.
TEST_P(AppListFill, FinishedUpdateReloadsTheUpdatesTabShortlyAfter)
{
    auto list = NewControl();
    ClickTab(*list, QStringLiteral("keyupdatelist"));
    ASSERT_EQ(ShownIds(*list), QStringList{QStringLiteral("1004")});
    // The update went in: the app's installed date is its catalogue date now.
    ASSERT_TRUE(company->exec(QStringLiteral("update t_AP_Application set FCurrentDate=FUpdateDate where FID='1004'")));
    ASSERT_TRUE(company->exec(QStringLiteral("update t_AP_Application set FCurrentDate='2024-01-01 00:00:00' where FID='1007'")));
    ASSERT_TRUE(company->exec(QStringLiteral("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1007', 3)")));
    // The spy has to exist before the signal is sent, or the short timer's timeout could go
    // unrecorded.
    QSignalSpy reload(list->tmrAfterUpdate(), &QTimer::timeout);
    // Sent by hand in the tile's place, so no download is needed to reach the reload.
    Q_EMIT list->Tile(1)->UpdateCompleted();
    EXPECT_TRUE(list->tmrAfterUpdate()->isActive());
    EXPECT_EQ(list->tmrAfterUpdate()->interval(), 50);
    // The 30 seconds are an upper bound; the wait ends as soon as the timer fires.
    ASSERT_TRUE(reload.wait(30000));
    EXPECT_FALSE(list->tmrAfterUpdate()->isActive()) << "once";
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("1007")});
    EXPECT_EQ(TabCaptions(*list).last(), QStringLiteral("可更新应用(1)"));
    EXPECT_EQ(list->Pagination()->SelPage(), 1);
}

// Each test runs twice, once for each database dialect, and the parameter picks the name shown in
// the results.
INSTANTIATE_TEST_SUITE_P(Dialects, AppListFill, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
