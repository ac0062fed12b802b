// Start-up of the desktop control: children, buttons, panes and the tabs of each edition.
#include "DesktopEnv.h"
#include "desktop/MyApp.h"
#include "platform/funcview/FuncView.h"
#include <gtest/gtest.h>

TEST(MyAppStart, PanesTakeTheirStartHeights)
{
    DesktopEnv env(QStringLiteral("PXB-01"));
    MyApp &app = env.make(800, 600, false);
    app.Initialize();
    EXPECT_EQ(app.fv[0]->height(), 158);
}
