// App tiles of the store page: one in each look of its add button, and three with their download
// panel (connecting, paused, at 46 %), the downloads running against a slow local store.
#include "DemoScene.h"
#include "Sheet.h"
#include "catalogue/AppInfo.h"
#include "demohost/demo/DemoTab.h"
#include "install/clsAddApp.h"
#include "resources/Resources.h"
#include "shared/modGlobal.h"
#include "store/StoreServer.h"
#include "widgets/PictureBox.h"
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

struct Look {
    QString title;
    bool free, added, update;
};

AppInfo *MakeTile(QWidget *parent, const Look &look, const QString &downloadUrl)
{
    auto *tile = new AppInfo(parent);
    tile->setGeometry(0, 0, 829, 82);
    tile->Initialize();
    tile->SetProductID(QStringLiteral("1006"));
    tile->SetproductCode(QStringLiteral("HX_Asset"));
    tile->SetDownloadURL(downloadUrl);
    tile->SetAppCaption(QStringLiteral("固定资产卡片"));
    tile->SetDescription(look.free ? QStringLiteral("资产卡片、折旧计提与盘点，月末一键生成折旧凭证与报表")
                                   : QStringLiteral("网银流水自动下载与对账"));
    tile->SetFree(look.free);
    tile->SetGrade(look.free ? QStringLiteral("3.8") : QStringLiteral("4.5"));
    tile->SetSaleCount(QStringLiteral("402"));
    tile->SetUpdateDate(QStringLiteral("2024-01-08"));
    tile->SetPrice(look.free ? QStringLiteral("0") : QStringLiteral("299.00"));
    tile->SetIsAdded(look.added);
    tile->SetIsUpdateItem(look.update);
    tile->SetLocalImageFile(Resources::Bytes(QStringLiteral("BILL"), QStringLiteral("CUSTOM")));
    tile->RefreshUI();
    tile->show();
    return tile;
}

QImage Grab(AppInfo *tile)
{
    Sheet::Settle();
    return tile->grab().toImage();
}

} // namespace

QImage TileSheet()
{
    DemoScene scene(QStringLiteral("PXD-01"));
    if (!scene.isValid())
        return QImage();
    const QByteArray oldDomain = qgetenv("ORBA_SERVICE_DOMAIN");

    // A package that loads for minutes: the panels are pictured mid-download.
    const QString packages = scene.filePath(QStringLiteral("packages"));
    QDir().mkpath(packages);
    QFile package(packages + QStringLiteral("/1006.rar"));
    if (package.open(QIODevice::WriteOnly))
        package.write(QByteArray(400000, 'r'));
    package.close();
    StoreServer store(packages);
    if (store.Start() < 0)
        return QImage();
    store.SetSlowBody(2000);
    qputenv("ORBA_SERVICE_DOMAIN", store.BaseUrl().toLocal8Bit());
    const QString url = store.PackageUrl(QStringLiteral("1006.rar"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gallery-tiles"));
        db.setDatabaseName(scene.workspace().companyDbPath());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID='1006'"));
            q.addBindValue(url);
            q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gallery-tiles"));

    QList<QImage> shots;
    {
        DemoHostWindow host(scene, QSize(860, 120));
        App().objTab = host.desktopTab();

        const QList<Look> looks{
            {QStringLiteral("Free app, not added"), true, false, false},
            {QStringLiteral("Free app, added"), true, true, false},
            {QStringLiteral("Update of an added app"), true, true, true},
            {QStringLiteral("Paid app, intention not submitted"), false, false, false},
            {QStringLiteral("Paid app, intention submitted"), false, true, false},
        };
        for (const Look &look : looks) {
            AppInfo *tile = MakeTile(host.window(), look, url);
            shots << Sheet::Titled(look.title, Grab(tile));
            delete tile;
        }

        const Look free{QString(), true, false, false};
        auto started = [&](AppInfo *tile, AppInfo::DownStates state) {
            Sheet::ClickOn(tile->findChild<PictureBox *>(QStringLiteral("picBtnAdd")));
            return QTest::qWaitFor([&] { return tile->DownState() == state; }, 60000);
        };
        AppInfo *tile = MakeTile(host.window(), free, url);
        if (started(tile, AppInfo::Connecting))
            shots << Sheet::Titled(QStringLiteral("Connecting"), Grab(tile));
        if (QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, 60000)) {
            // The queue's next report, as it comes from the download.
            Q_EMIT tile->AddApp()->DownRate(1000, 456, 1536);
            shots << Sheet::Titled(QStringLiteral("Downloading, 456 of 1000 bytes"), Grab(tile));
            Sheet::ClickOn(tile->findChild<PictureBox *>(QStringLiteral("picContinueOrPause")));
            shots << Sheet::Titled(QStringLiteral("Paused"), Grab(tile));
        }
        tile->Terminate();
        delete tile;
        Sheet::Settle();
    }
    store.Stop();
    if (oldDomain.isEmpty())
        qunsetenv("ORBA_SERVICE_DOMAIN");
    else
        qputenv("ORBA_SERVICE_DOMAIN", oldDomain);
    return Sheet::Column(shots);
}
