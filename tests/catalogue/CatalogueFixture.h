#pragma once
// The catalogue on a seeded company database in one dialect, with a fake host whose frame is a
// real widget and the shared state as the entry class leaves it.
#include "support/FakeHost.h"
#include "support/ScopedEnv.h"
#include "support/TempCompanyDb.h"
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class AppList;
class AppInfo;
class frmAppList;
class NaviBar;

class CatalogueFixture : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the page through the entry class; the control of the loaded window.
    AppList *Open();
    // A control of its own (no page window), initialised and refreshed.
    std::unique_ptr<AppList> NewControl(bool refresh = true);
    // Closes the page window and lets it be destroyed.
    static void ClosePage();
    // Runs queued deletions.
    static void Settle();

    // A catalogue row with the given values over sensible defaults.
    void AddApp(const QString &id, int group, const QString &caption, int orderIndex,
                const QVariantMap &values = {});
    // The shown tiles' ProductIDs, top to bottom.
    static QStringList ShownIds(const AppList &list);
    static QStringList TabNames(const AppList &list);
    static QStringList TabCaptions(const AppList &list);
    static QString Selected(const AppList &list);
    // Clicks the tab of that name as a user would.
    static void ClickTab(AppList &list, const QString &name);
    std::vector<FakeCall> Reports() const { return host.callsOf(QStringLiteral("FireRaiseError")); }

    std::unique_ptr<TempCompanyDb> company;
    FakeHost host;
    std::unique_ptr<QWidget> frameWindow;

private:
    QTemporaryDir m_registryDir;
    ScopedEnv m_registry{"ORBA_REGISTRY"};
};
