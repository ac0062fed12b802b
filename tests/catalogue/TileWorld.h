#pragma once
// A world for app tiles: the install tests' world (seeded company database, fake host, patch folder,
// store on loopback), the service domain pointed at that store, the shared database object open,
// and one tile in a frame widget the size of the catalogue's tile.
#include "catalogue/AppInfo.h"
#include "install/InstallEnv.h"
#include "support/StoreFixture.h"
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class PictureBox;

struct TileRow {
    QString id = QStringLiteral("1006");
    QString code = QStringLiteral("HX_Asset");
    QString caption = QStringLiteral("固定资产卡片");
    QString description = QStringLiteral("资产卡片、折旧计提与盘点");
    QString date = QStringLiteral("2024-01-08");
    QString count = QStringLiteral("402");
    QString grade = QStringLiteral("3.8");
    QString price = QStringLiteral("0");
    QString url;
    QString orderUrl;
    QString downloadUrl;
    bool free = true;
    bool added = false;
    bool update = false;
    QVariant image;
};

class TileWorld {
public:
    TileWorld();
    ~TileWorld();

    InstallEnv env{0, QStringLiteral("PXD-01"), QStringLiteral("12.0"), true};
    ScopedEnv domain{"ORBA_SERVICE_DOMAIN"};
    QWidget frame;
    AppInfo *tile = nullptr;

    // A new tile filled from the row as the catalogue fills one, shown in the frame.
    AppInfo *Fill(const TileRow &row);
    // Publishes a good package of the app and points its catalogue row at it.
    QString PublishApp(const QString &id);

    QLabel *Label(const char *name) const;
    PictureBox *Box(const char *name) const;
    QWidget *Panel() const;
    // Clicks a box of the tile with the left button, as the user would.
    void Click(const char *box);
    // The calls the store recorded on that path.
    QStringList StoreCalls(const QString &path);
    // The page requests the store recorded on that path (their queries).
    QStringList PageCalls(const QString &path);
    // Saves a picture of the frame under the build folder; returns its path.
    QString Shot(const QString &name);
};
