// Layout of the desktop (positions with their fractions), the change timer and Terminate.
#include "DesktopEnv.h"
#include "MyAppProbe.h"
#include "desktop/DeskLine.h"
#include "platform/funcview/FuncView.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::string Text(const DeskRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height).toStdString();
}

class WithoutTabs : public ::testing::TestWithParam<const char *> {};

} // namespace

TEST_P(WithoutTabs, WorkedExampleAt800x600)
{
    DesktopEnv env(QString::fromLatin1(GetParam()), QStringLiteral("8.0"));
    MyApp &app = env.make(800, 600);
    MyAppProbe::Resize(app);

    EXPECT_EQ(Text(app.PlaceOf(app.lblTitle[0])), "(20, 20, " + std::to_string(app.lblTitle[0]->width()) + " x 12)");
    const DeskRect bar = app.PlaceOf(app.NaviBar1);
    EXPECT_EQ(bar.Top, 36.f);
    EXPECT_EQ(bar.Width, 760.f);
    EXPECT_EQ(Text(app.PlaceOf(app.fv[0])), "(20, 36, 760 x 90)");
    EXPECT_EQ(Text(app.PlaceOf(app.picBar[0])), "(731, 17.5, 49 x 17)");
    EXPECT_EQ(app.lineSep[0]->X1(), 20.f);
    EXPECT_EQ(app.lineSep[0]->Y1(), 134.f);
    EXPECT_EQ(app.lineSep[0]->X2(), 780.f);
    EXPECT_EQ(app.lineSep[0]->Y2(), 134.f);
    EXPECT_EQ(app.PlaceOf(app.lblTitle[1]).Top, 144.f);
    EXPECT_EQ(app.PlaceOf(app.lblTitle[1]).Left, 20.f);
    EXPECT_EQ(Text(app.PlaceOf(app.fv[1])), "(20, 161, 760 x 180)");
    EXPECT_EQ(app.lineSep[1]->Y1(), 349.f);
    EXPECT_EQ(app.PlaceOf(app.lblTitle[2]).Top, 359.f);
    EXPECT_EQ(Text(app.PlaceOf(app.fv[2])), "(20, 376, 760 x 80)");
    EXPECT_EQ(app.lineSep[2]->Y1(), 464.f);
    EXPECT_EQ(Text(app.PlaceOf(app.picShortCut)), "(20, 514.5, 83 x 35)");
    const DeskRect tips = app.PlaceOf(app.lbTips);
    EXPECT_EQ(tips.Left, 127.f);
    EXPECT_EQ(tips.Top, 536.5f);

    // Widgets are placed once, rounded: halves away from zero.
    EXPECT_EQ(app.picBar[0]->geometry(), QRect(731, 18, 49, 17));
    EXPECT_EQ(app.picShortCut->geometry(), QRect(20, 515, 83, 35));
    EXPECT_EQ(app.lbTips->pos(), QPoint(127, 537));
    EXPECT_EQ(app.lineSep[2]->y(), 464);
}

INSTANTIATE_TEST_SUITE_P(Codes, WithoutTabs, ::testing::Values("PXA-03", "pxa-03", "PXE-02", "PXA-01"));

TEST(DesktopLayout, TabEditionsPutPaneZeroRightUnderTheBar)
{
    for (const char *code : {"PXD-01", "PXB-02", "PXC-01", "pxb-05"}) {
        DesktopEnv env(QString::fromLatin1(code), QStringLiteral("8.0"));
        MyApp &app = env.make(800, 600);
        MyAppProbe::Resize(app);
        const DeskRect bar = app.PlaceOf(app.NaviBar1);
        const DeskRect pane0 = app.PlaceOf(app.fv[0]);
        EXPECT_EQ(pane0.Top, bar.Top + bar.Height) << code;
        EXPECT_EQ(pane0.Height, 158.f) << code;
        EXPECT_EQ(app.PlaceOf(app.fv[1]).Height, 80.f) << code;
        EXPECT_EQ(app.PlaceOf(app.fv[1]).Top, pane0.Top + 158 + 8 + 10 + 12 + 5) << code;
    }
}

TEST(DesktopLayout, StartHeightsBeforeTheFirstResize)
{
    // A tab edition: the pane refills arrange the panes but keep these heights.
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    MyApp &app = env.make();
    EXPECT_EQ(app.fv[0]->height(), 158);
    EXPECT_EQ(app.fv[1]->height(), 80);
    EXPECT_EQ(app.fv[2]->height(), 80);
}

TEST(DesktopLayout, LayoutFollowsAPaneThatGrewByItself)
{
    DesktopEnv env(QStringLiteral("PXB-02"), QStringLiteral("8.0"));
    MyApp &app = env.make(800, 600);
    MyAppProbe::Resize(app);
    const float before = app.lineSep[2]->Y1();
    app.fv[1]->resize(app.fv[1]->width(), 120);
    MyAppProbe::ArrangePanes(app);
    EXPECT_EQ(app.lineSep[2]->Y1(), before + 40);
}

TEST(DesktopLayout, TooNarrowStopsTheArrangementWithoutHarm)
{
    DesktopEnv env(QStringLiteral("PXA-03"), QStringLiteral("8.0"));
    MyApp &app = env.make(800, 600);
    MyAppProbe::Resize(app);
    const QRect shortcut = app.picShortCut->geometry();
    app.resize(30, 600);
    MyAppProbe::Resize(app);
    EXPECT_EQ(app.picShortCut->geometry(), shortcut);
    EXPECT_EQ(app.fv[0]->width(), 760);
    EXPECT_TRUE(env.errors().isEmpty());
}

TEST(DesktopChangeTimer, RunsEveryHalfSecondFromCreation)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    MyApp &app = env.make(800, 600, false);
    EXPECT_TRUE(app.tmrCheckChanged->isActive());
    EXPECT_EQ(app.tmrCheckChanged->interval(), 500);
}

TEST(DesktopChangeTimer, TickDrainsTheCounterAndComesBack)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    MyApp &app = env.make();
    App().PendingAppChanges = 3;
    MyAppProbe::Tick(app);
    EXPECT_EQ(App().PendingAppChanges, 0);
    EXPECT_TRUE(app.tmrCheckChanged->isActive());
    MyAppProbe::Tick(app); // nothing pending: nothing happens
    EXPECT_EQ(App().PendingAppChanges, 0);
    EXPECT_TRUE(app.tmrCheckChanged->isActive());
}

TEST(DesktopTerminate, EmptiesThePanesStopsTheTimerAndDeletesTheIconFile)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    MyApp &app = env.make();
    for (FuncView *pane : app.fv)
        pane->Items().Add(QStringLiteral("extra"));
    const QString icon = app.DefaultIconFile;
    ASSERT_TRUE(QFile::exists(icon));
    ASSERT_NE(app.AddButtonIfAny(0), nullptr);
    ASSERT_NE(app.ShortcutButtonIfAny(), nullptr);
    const int tabs = app.NaviBar1->AllData().Count();

    app.Terminate();
    EXPECT_FALSE(app.tmrCheckChanged->isActive());
    EXPECT_FALSE(QFile::exists(icon));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app.fv[i]->Items().Count(), 0);
        EXPECT_EQ(app.AddButtonIfAny(i), nullptr);
        EXPECT_EQ(app.DeleteButtonIfAny(i), nullptr);
    }
    EXPECT_EQ(app.ShortcutButtonIfAny(), nullptr);
    EXPECT_TRUE(app.LeftBackPicture.isNull());
    EXPECT_EQ(app.NaviBar1->AllData().Count(), tabs); // the tab bar is left alone

    // A tick that was already under way does not bring the timer back.
    App().PendingAppChanges = 1;
    MyAppProbe::Tick(app);
    EXPECT_FALSE(app.tmrCheckChanged->isActive());
    // A button used again is made anew.
    clsPicButton *made = &app.AddButtons(1);
    EXPECT_EQ(app.AddButtonIfAny(1), made);
}

TEST(DesktopTerminate, NothingToDeleteIsNoError)
{
    DesktopEnv env(QStringLiteral("PXD-01"));
    MyApp &app = env.make(800, 600, false);
    app.Terminate(); // DefaultIconFile empty
    MyApp &other = env.make();
    QFile::remove(other.DefaultIconFile);
    other.Terminate();
    EXPECT_TRUE(env.errors().isEmpty());
}
