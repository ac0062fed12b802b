// The desktop page as a user sees it, for three editions: grabbed into <build>/screenshots.
#include "DesktopEnv.h"
#include "desktop/MyApp.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "platform/funcview/FuncView.h"
#include "desktop/DeskLine.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DesktopScreenshot : public ::testing::TestWithParam<const char *> {};

} // namespace

TEST_P(DesktopScreenshot, PageInTheFrame)
{
    const QString code = QString::fromLatin1(GetParam());
    DesktopEnv env(code, QStringLiteral("8.0"));
    // The host's icons for its pages and some functions; the others show the desktop's default icon.
    const QString edition = GetEditionRegKey(code);
    if (!edition.isEmpty())
        env.setRegistryValue(edition, Orba::RegValuePath, env.installDir());
    env.writeIcons({"Tab_PendingRemind", "Tab_Warning", "Tab_Schedule", "Account", "Customer", "Voucher", "Ledger"});
    env.host.frameWidget()->show();
    clsMyApp entry;
    entry.CreateTab(env.host.tab);
    QPointer<frmMyApp> page = entry.Page();
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(env.host.frameWidget()));
    QCoreApplication::processEvents();

    const QImage shot = page->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(693, 524));
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/desktop-%1.png").arg(code), "PNG"));

    // The page is white where nothing is drawn: its top-left corner, above the first title.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    // The separators are drawn in their light grey.
    MyApp *desk = page->Desktop();
    for (int i = 0; i < 3; ++i) {
        const QPoint sep = desk->mapTo(page.data(), QPoint(300, int(desk->lineSep[i]->Y1())));
        EXPECT_EQ(shot.pixelColor(sep), QColor(227, 227, 227)) << i;
    }
    page->Unload();
}

INSTANTIATE_TEST_SUITE_P(Editions, DesktopScreenshot, ::testing::Values("PXD-01", "PXB-02", "PXA-03"),
                         [](const auto &info) {
                             std::string s = info.param;
                             s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
                             return s;
                         });
