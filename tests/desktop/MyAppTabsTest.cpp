// The module tabs each edition builds from the user's list and the seeded main-form tables.
#include "DesktopEnv.h"
#include "MyAppProbe.h"
#include "desktop/ModuleStatements.h"
#include "platform/funcview/FuncView.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <gtest/gtest.h>

namespace {

// "key=caption=tag" for every tab, in order.
QStringList TabsOf(MyApp &app)
{
    QStringList out;
    for (const CNaviItemPtr &t : app.NaviBar1->AllData())
        out << t->Name() + QLatin1Char('=') + t->Caption() + QLatin1Char('=') + t->Tag();
    return out;
}

struct TabCase {
    const char *name;
    const char *product;
    QStringList tabs;
};

class ModuleTabs : public ::testing::TestWithParam<TabCase> {};

} // namespace

TEST_P(ModuleTabs, BuiltFromTheUsersListAndSelectTheFirst)
{
    const TabCase &c = GetParam();
    DesktopEnv env(QString::fromLatin1(c.product), QStringLiteral("8.0"));
    MyApp &app = env.make();
    EXPECT_EQ(TabsOf(app), c.tabs);
    ASSERT_TRUE(app.NaviBar1->SelectItem());
    EXPECT_EQ(app.NaviBar1->SelectItem()->Name(), QStringLiteral("k_1"));
    // A module tab was chosen: pane 0's add and delete buttons are hidden.
    EXPECT_TRUE(app.picBar[0]->isHidden());
    EXPECT_FALSE(app.NaviBar1->isHidden());
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ModuleTabs,
    ::testing::Values(
        // Ordered by position; sub-module 6 has no caption (no tab, k_6 unused).
        TabCase{"SubModule", "PXD-01",
                {"k_1=基础设置=1", "k_2=凭证=2", "k_3=账簿=3", "k_4=出纳=5", "k_5=报表=4", "k_7=权限=7", "k_other=其它="}},
        TabCase{"TradeFamily1WithoutModule11", "PXB-01",
                {"k_1=系统设置=0", "k_2=凭证=1", "k_3=账簿=2", "k_4=报表=3", "k_other=其它="}},
        TabCase{"TradeFamily2", "PXB-02", {"k_1=基础设置=1", "k_2=凭证=2", "k_3=报表=3", "k_other=其它="}},
        TabCase{"TradeFamily4WithoutModule11", "PXB-03", {"k_1=基础资料=1", "k_2=系统设置=2", "k_3=销售=3", "k_other=其它="}},
        TabCase{"TradeGroupKeepsModule11", "PXB-05",
                {"k_1=基础资料=1", "k_2=系统设置=2", "k_3=销售=3", "k_4=会员=11", "k_other=其它="}},
        TabCase{"RetailFamily4", "PXC-01", {"k_1=基础资料=1", "k_2=系统设置=2", "k_3=销售=3", "k_4=会员=11", "k_other=其它="}},
        TabCase{"LowerCaseCode", "pxb-02", {"k_1=基础设置=1", "k_2=凭证=2", "k_3=报表=3", "k_other=其它="}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ModuleTabsEdges, CaptionsLoseOnlyATrailingManage)
{
    DesktopEnv env(QStringLiteral("PXC-01"), QStringLiteral("8.0"));
    env.db.exec(QStringLiteral("update t_MF_SubModule set FCaption = '管理报表' where FID = 121"));
    env.db.exec(QStringLiteral("update t_MF_SubModule set FCaption = '会员管理管理' where FID = 124"));
    MyApp &app = env.make();
    EXPECT_EQ(TabsOf(app),
              (QStringList{"k_1=管理报表=1", "k_2=系统设置=2", "k_3=销售=3", "k_4=会员管理=11", "k_other=其它="}));
}

TEST(ModuleTabsEdges, ACaptionThatIsOnlyManageGivesAnEmptyCaption)
{
    DesktopEnv env(QStringLiteral("PXD-01"), QStringLiteral("8.0"));
    env.db.exec(QStringLiteral("update t_MF_SubModule set FCaption = '管理' where FID = 7"));
    MyApp &app = env.make();
    EXPECT_EQ(TabsOf(app), (QStringList{"k_1=基础设置=1", "k_2=凭证=2", "k_3=账簿=3", "k_4=出纳=5", "k_5=报表=4",
                                        "k_7==7", "k_other=其它="}));
}

TEST(ModuleTabsEdges, NullCaptionInTheMiddleSkipsItsNumber)
{
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    env.db.exec(QStringLiteral("update t_MF_SubModule set FCaption = NULL where FID = 112"));
    MyApp &app = env.make();
    EXPECT_EQ(TabsOf(app), (QStringList{"k_1=基础设置=1", "k_3=报表=3", "k_other=其它="}));
}

struct ListCase {
    const char *name;
    const char *product;
    QVariant list; // FSubFNCString; invalid: no row for the user
    QStringList tabs;
    int reports;
};

class ModuleListForms : public ::testing::TestWithParam<ListCase> {};

TEST_P(ModuleListForms, ReadAsWholeNumbersOnly)
{
    const ListCase &c = GetParam();
    DesktopEnv env(QString::fromLatin1(c.product), QStringLiteral("8.0"));
    if (c.list.isValid())
        env.db.exec(QStringLiteral("update t_UserMainIsShow set FSubFNCString = ? where FUserID = 1"), {c.list});
    else
        env.db.exec(QStringLiteral("delete from t_UserMainIsShow"));
    const int modules = env.db.count(QStringLiteral("t_MF_SubModule"));
    MyApp &app = env.make();
    EXPECT_EQ(TabsOf(app), c.tabs);
    EXPECT_EQ(int(env.errors().size()), c.reports) << env.errors().join("\n").toStdString();
    // Nothing of the list ever reaches the statement text.
    EXPECT_EQ(env.db.count(QStringLiteral("t_MF_SubModule")), modules);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ModuleListForms,
    ::testing::Values(
        ListCase{"BlanksAroundPieces", "PXB-02", QStringLiteral("( 1 , 3 )"), {"k_1=基础设置=1", "k_2=报表=3", "k_other=其它="}, 0},
        ListCase{"EmptyListGivesTheOtherTabAlone", "PXB-02", QStringLiteral("()"), {"k_other=其它="}, 0},
        ListCase{"NullListCountsAsEmpty", "PXC-01", QVariant(QMetaType(QMetaType::QString)), {"k_other=其它="}, 0},
        ListCase{"NoRowCountsAsEmpty", "PXB-01", QVariant(), {"k_other=其它="}, 0},
        ListCase{"SubModuleEditionWithEmptyListToo", "PXD-01", QStringLiteral(""), {"k_other=其它="}, 0},
        ListCase{"TextThatIsNoListBuildsNothing", "PXB-02", QStringLiteral("(1) or 1=1"), {}, 1},
        ListCase{"InjectedStatementBuildsNothing", "PXD-01", QStringLiteral("(1); delete from t_MF_SubModule; --"), {}, 1},
        ListCase{"FractionIsNoModuleId", "PXB-05", QStringLiteral("(1,2.5)"), {}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ModuleTabsEdges, EditionWithoutTabsHidesTheBarAndPaneZerosButtons)
{
    DesktopEnv env(QStringLiteral("PXA-03"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    EXPECT_TRUE(app.NaviBar1->isHidden());
    EXPECT_TRUE(app.picAdd[0]->isHidden());
    EXPECT_TRUE(app.picDel[0]->isHidden());
    EXPECT_FALSE(app.picAdd[1]->isHidden());
    EXPECT_EQ(app.NaviBar1->AllData().Count(), 0);
}

TEST(ModuleTabsEdges, UnknownCodeIsRefusedAndBuildsNothing)
{
    DesktopEnv env(QStringLiteral("PXQ-01"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    EXPECT_EQ(MsgBoxRecorder::Global()->Texts(), QStringList{QStringLiteral("不支持ProductID=PXQ-01的产品")});
    EXPECT_EQ(app.NaviBar1->AllData().Count(), 0);
}

TEST(ModuleTabsEdges, OtherTabShowsPaneZerosButtonsAndKeepsItsDeleteMode)
{
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    ASSERT_TRUE(app.picBar[0]->isHidden());
    MyAppProbe::SetEditMode(app, 0, true);
    const qint16 other = app.NaviBar1->AllData().Find(QStringLiteral("k_other"));
    MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(other).get());
    EXPECT_FALSE(app.picBar[0]->isHidden());
    EXPECT_TRUE(app.EditMode(0));
    MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(1).get());
    EXPECT_TRUE(app.picBar[0]->isHidden());
}

TEST(ModuleTabsEdges, SubModuleTabTurnsPaneZerosDeleteModeOff)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    MyApp &app = env.make();
    MyAppProbe::SetEditMode(app, 0, true);
    MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(2).get());
    EXPECT_FALSE(app.EditMode(0));
}

TEST(ModuleTabsEdges, ModuleTabOfTheTradeEditionsKeepsTheDeleteMode)
{
    DesktopEnv env(QStringLiteral("PXB-01"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    MyAppProbe::SetEditMode(app, 0, true);
    MyAppProbe::ItemClick(app, app.NaviBar1->AllData().Item(2).get());
    EXPECT_TRUE(app.EditMode(0));
}

TEST(ModuleTabsEdges, FailedQueryLeavesTheBarWithoutTabs)
{
    for (const char *table : {"t_UserMainIsShow", "t_MF_SubModule"}) {
        DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
        ASSERT_TRUE(env.db.exec(QStringLiteral("drop table ") + QString::fromLatin1(table)));
        MyApp &app = env.make();
        EXPECT_TRUE(TabsOf(app).isEmpty()) << table;
        // The database object reported it; the builder adds nothing of its own.
        EXPECT_EQ(env.errors().size(), 1) << table << env.errors().join("\n").toStdString();
        EXPECT_EQ(app.fv[0]->Items().Count(), 0) << table;
    }
}
