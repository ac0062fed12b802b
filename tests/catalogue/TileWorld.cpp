/*
 * Hosts a single app tile over a loopback store and a seeded database, lets a test click it, and
 * reads back what reached the store. The constructor points the service domain at the store and
 * opens the shared database object. Fill must run before Label, Box, Panel or Click, since these
 * search the current tile.
 */
#include "TileWorld.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/PictureBox.h"
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

TileWorld::TileWorld()
{
    domain.Set(env.store().BaseUrl());
    App().oDB = std::make_shared<CDB>();
    App().oDB->SetTabInfo(env.host.tab);
    EXPECT_TRUE(App().oDB->OpenConn(env.db.connectString())) << App().oDB->LastErrMsg().toStdString();
    frame.resize(840, 100);
    env.host.frame->window = &frame;
}

TileWorld::~TileWorld()
{
    // Deleting the tile takes it off the frame's child list, so the frame does not delete it
    // again, and it is gone before the database object is released.
    delete tile;
    App().oDB.reset();
}

AppInfo *TileWorld::Fill(const TileRow &row)
{
    // Pointers returned by an earlier Fill dangle from here on; on the first call the delete of
    // null does nothing.
    delete tile;
    tile = new AppInfo(&frame);
    // At 15 twips to the pixel, 1230 / 15 = 82.
    tile->setGeometry(0, 4, 829, 82); // the catalogue's tile: 1230 twips high
    tile->Initialize();
    tile->SetProductID(row.id);
    tile->SetproductCode(row.code);
    tile->SetDownloadURL(row.downloadUrl);
    tile->SetAppCaption(row.caption);
    tile->SetDescription(row.description);
    tile->SetFree(row.free);
    tile->SetGrade(row.grade);
    tile->SetSaleCount(row.count);
    tile->SetURL(row.url);
    tile->SetOrderURL(row.orderUrl);
    tile->SetUpdateDate(row.date);
    tile->SetPrice(row.price);
    tile->SetIsAdded(row.added);
    tile->SetIsUpdateItem(row.update);
    tile->SetLocalImageFile(row.image);
    tile->RefreshUI();
    tile->show();
    frame.show();
    return tile;
}

QString TileWorld::PublishApp(const QString &id)
{
    const QString url = env.publish(id, InstallEnv::Package(id));
    env.db.exec(QStringLiteral("update t_AP_Application set FDownloadURL=? where FID=?"), {url, id});
    return url;
}

QLabel *TileWorld::Label(const char *name) const { return tile->findChild<QLabel *>(QString::fromLatin1(name)); }
PictureBox *TileWorld::Box(const char *name) const
{
    // The search covers nested children and gives null when no PictureBox has that name.
    return tile->findChild<PictureBox *>(QString::fromLatin1(name));
}
QWidget *TileWorld::Panel() const { return Box("picDownLoad"); }

void TileWorld::Click(const char *box)
{
    PictureBox *target = Box(box);
    ASSERT_NE(target, nullptr) << box;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, 6));
}

QStringList TileWorld::StoreCalls(const QString &path)
{
    QStringList out;
    // Keeps the order of recording. A call with a body yields the body, one without yields its
    // query string.
    for (const StoreServer::Call &c : env.store().Server().Calls())
        if (c.path == path)
            out << (c.body.isEmpty() ? c.query : c.body);
    return out;
}

QStringList TileWorld::PageCalls(const QString &path)
{
    QStringList out;
    for (const StoreServer::Call &c : env.store().Server().PageRequests())
        if (c.path == path)
            out << c.query;
    return out;
}

QString TileWorld::Shot(const QString &name)
{
    // The temporary folder is used only when the variable is not set.
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    frame.grab().save(path);
    return path;
}
