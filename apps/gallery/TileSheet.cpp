// App tiles of the store page: one in each look of its add button, and three with their download
// panel (connecting, paused, at 46 %), the downloads running against a slow local store.
#include "Sheet.h"
#include "catalogue/AppInfo.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoTab.h"
#include "demohost/demo/DemoWorkspace.h"
#include "install/clsAddApp.h"
#include "resources/Resources.h"
#include "shared/modGlobal.h"
#include "store/StoreServer.h"
#include "widgets/PictureBox.h"
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

struct Look {
    QString title;
    bool free, added, update;
};

void ClickOn(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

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
    QTemporaryDir tmp;
    DemoWorkspace workspace(tmp.filePath(QStringLiteral("ws")));
    QStringList report;
    QString error;
    if (!workspace.Make(QStringLiteral("PXD-01"), &report, &error)) {
        std::fprintf(stderr, "orba-gallery: demo workspace: %s\n", qPrintable(error));
        return QImage();
    }
    workspace.ApplyEnvironment();
    const QByteArray oldTemp = qgetenv("TEMP");
    const QByteArray oldDomain = qgetenv("ORBA_SERVICE_DOMAIN");
    qputenv("TEMP", tmp.path().toLocal8Bit());

    // A package that loads for minutes: the panels are pictured mid-download.
    const QString packages = tmp.filePath(QStringLiteral("packages"));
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
        db.setDatabaseName(workspace.companyDbPath());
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
        QWidget frameWindow;
        frameWindow.resize(860, 120);
        auto frame = workspace.OpenHost();
        frame->setWindow(&frameWindow);
        App().objTab = frame->DemoPage(QStringLiteral("Desktop"));
        frameWindow.show();

        const QList<Look> looks{
            {QStringLiteral("Free app, not added"), true, false, false},
            {QStringLiteral("Free app, added"), true, true, false},
            {QStringLiteral("Update of an added app"), true, true, true},
            {QStringLiteral("Paid app, intention not submitted"), false, false, false},
            {QStringLiteral("Paid app, intention submitted"), false, true, false},
        };
        for (const Look &look : looks) {
            AppInfo *tile = MakeTile(&frameWindow, look, url);
            shots << Sheet::Titled(look.title, Grab(tile));
            delete tile;
        }

        const Look free{QString(), true, false, false};
        auto started = [&](AppInfo *tile, AppInfo::DownStates state) {
            ClickOn(tile->findChild<PictureBox *>(QStringLiteral("picBtnAdd")));
            return QTest::qWaitFor([&] { return tile->DownState() == state; }, 60000);
        };
        AppInfo *tile = MakeTile(&frameWindow, free, url);
        if (started(tile, AppInfo::Connecting))
            shots << Sheet::Titled(QStringLiteral("Connecting"), Grab(tile));
        if (QTest::qWaitFor([&] { return tile->DownState() == AppInfo::Downloading; }, 60000)) {
            // The queue's next report, as it comes from the download.
            Q_EMIT tile->AddApp()->DownRate(1000, 456, 1536);
            shots << Sheet::Titled(QStringLiteral("Downloading, 456 of 1000 bytes"), Grab(tile));
            ClickOn(tile->findChild<PictureBox *>(QStringLiteral("picContinueOrPause")));
            shots << Sheet::Titled(QStringLiteral("Paused"), Grab(tile));
        }
        tile->Terminate();
        delete tile;
        Sheet::Settle();
    }
    store.Stop();
    ResetAppState();
    qputenv("TEMP", oldTemp);
    if (oldDomain.isEmpty())
        qunsetenv("ORBA_SERVICE_DOMAIN");
    else
        qputenv("ORBA_SERVICE_DOMAIN", oldDomain);
    return Sheet::Column(shots);
}
