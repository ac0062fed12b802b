// The page closed by the host while the catalogue's own code waits on it (a report, a yield).
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "shared/modGlobal.h"
#include "widgets/Pagination.h"

namespace {

using AppListLifetime = CatalogueFixture;

// Ends the page from inside the host's error callback, while the catalogue's own fill is still on
// the call stack. The user id "nobody" makes the question whether the user has an app fail, the
// report reaches onRaiseError, and that closes or deletes the form. The fill then has to stop
// without touching the dead control and without a second report.
enum class HostAct { Close, Delete };

void actOnPage(HostAct act)
{
    frmAppList *form = frmAppList::Instance();
    if (!form)
        return;
    // Both ways are needed: delete destroys the form before the callback returns, while close goes
    // through the form's own closing.
    if (act == HostAct::Close)
        form->close();
    else
        delete form;
}

} // namespace

TEST_P(AppListLifetime, HostEndsThePageWhileAFillReportsAnError)
{
    for (HostAct act : {HostAct::Close, HostAct::Delete}) {
        SCOPED_TRACE(act == HostAct::Close ? "Close" : "Delete");
        host.clearCalls();
        App().CatalogStartType = 1; // its tiles ask whether the user has the app
        host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("nobody");
        // The handler runs inside CreateTab, which still has to return 0.
        host.tab->onRaiseError = [act](qint32) { actOnPage(act); };
        clsAppList entry;
        EXPECT_EQ(entry.CreateTab(host.tab), 0);
        host.tab->onRaiseError = nullptr;
        EXPECT_FALSE(frmAppList::Instance());
        Settle();
        ASSERT_EQ(Reports().size(), 1u) << "the first tile's report, and nothing after it";
        EXPECT_EQ(Reports()[0].args.value(0).toInt(), 13);
    }
}

TEST_P(AppListLifetime, HostEndsThePageWhileAPageChangeReports)
{
    for (HostAct act : {HostAct::Close, HostAct::Delete}) {
        SCOPED_TRACE(act == HostAct::Close ? "Close" : "Delete");
        App().CatalogStartType = 1;
        AppList *list = Open();
        ASSERT_TRUE(list);
        // The raw pointer may not be used once the page has ended; this one turns null with the
        // control.
        QPointer<AppList> control = list;
        // Clears the calls after opening, so that the count below belongs to the page change
        // alone.
        host.clearCalls();
        host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("nobody");
        host.tab->onRaiseError = [act](qint32) { actOnPage(act); };
        list->Pagination()->RefreshUI(2);
        host.tab->onRaiseError = nullptr;
        // The next round opens the page again and needs a user id that works.
        host.login->values[QStringLiteral("ClientUserID")] = QStringLiteral("1");
        Settle();
        EXPECT_FALSE(control);
        EXPECT_EQ(Reports().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, AppListLifetime, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
