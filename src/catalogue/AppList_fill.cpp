// The catalogue control: filling the tiles of a page, the two timers and the shutdown.
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "platform/db/DbTypes.h"
#include "platform/picture/WaitCursor.h"
#include "platform/subclass/Subclasser.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "shared/Boundary.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <QTimer>

namespace {
constexpr int PageSize = 5;
constexpr qint32 ProductGroup = 2; // always among the user's apps
constexpr qint32 NeverAddedGroup = 4;

QVariant field(const Recordset &rs, const char *name, const QVariant &defaultValue)
{
    return Variant::IfNull(rs.Fields(QString::fromLatin1(name)), defaultValue);
}

QString text(const Recordset &rs, const char *name, const QString &defaultValue)
{
    return Variant::ToTextOrEmpty(field(rs, name, defaultValue));
}

// FRating is tenths of the grade: 45 gives "4.5", 40 gives "4".
QString gradeText(const QVariant &rating)
{
    return QString::number(Variant::ToDouble(rating) / 10.0, 'g', 15);
}

QString dateText(const QVariant &value)
{
    if (Variant::IsNull(value))
        return QString();
    QString out;
    // A value that reads as no date is shown as it stands.
    if (Trap([&] { out = Variant::ToDate(value).toString(QStringLiteral("yyyy-MM-dd")); }).failed())
        out = Variant::ToTextOrEmpty(value);
    return out;
}

} // namespace

void AppList::ReloadOnePageData(qint16 Page)
{
    QPointer<AppList> self(this);
    std::unique_ptr<WaitCursor> hourglass; // while a page is filled
    const StepResult r = Trap([&] {
        RemoveAppList();
        if (!m_rsApp)
            return;
        if (m_rsApp->State() == Db::adStateClosed) {
            LoadAppList(Page);
            return;
        }
        if (m_rsApp->RecordCount() == 0)
            return;
        const std::shared_ptr<Recordset> rs = m_rsApp; // the page's rows, whatever a handler loads meanwhile
        rs->SetAbsolutePage(Page);
        {
            TwipsBox &tmpl = m_tileBox[0];
            tmpl.Move(tmpl.Left, tmpl.Top, m_backBox.Width, tmpl.Height);
        }
        if (AppInfo *t = Tile(0))
            t->hide();
        hourglass = std::make_unique<WaitCursor>();
        const bool onUpdates = m_tabBar->SelectItem() && m_tabBar->SelectItem()->Tag() == QStringLiteral("updatelist");
        for (int i = 1; i <= PageSize && !rs->Eof(); ++i) {
            FillTile(i, onUpdates, *rs);
            if (!self || m_terminated)
                return; // closed while a report was with the host
            rs->MoveNext();
        }
        // Tiles made above have grown the list of boxes: the template is read again.
        m_tilesHeight = m_tileBox[0].Height * PageSize + m_tileBox[0].Top;
        if (m_backBox.SetHeight(m_tilesHeight))
            picHXBack_Resize();
    });
    if (!self)
        return;
    hourglass.reset();
    if (!r.failed())
        return;
    if (m_rsApp && m_rsApp->State() == Db::adStateClosed)
        LoadAppList(Page);
    else
        ReportError(r.number, r.description);
}

AppInfo *AppList::NewTile()
{
    AppInfo *tile = new AppInfo(m_picHXBack);
    tile->setObjectName(QStringLiteral("AppInfo%1").arg(m_AppInfo.size()));
    connect(tile, &AppInfo::UpdateCompleted, this, [this] {
        if (!m_terminated)
            m_tmrAfterUpdate->start();
    });
    m_AppInfo.push_back(tile);
    m_tileBox.push_back(TwipsBox(tile, 0, 0, 0, 0));
    return tile;
}

void AppList::FillTile(int i, bool onUpdates, Recordset &rs)
{
    const qint32 group = Variant::ToLong(field(rs, "FGroupID", 0));
    const QString downloadUrl = text(rs, "FDownloadURL", QString());
    while (m_AppInfo.size() <= size_t(i))
        NewTile();
    QPointer<AppInfo> tile = m_AppInfo[size_t(i)];
    if (!tile)
        throw OrbaError::ObjectNotSet(QString());
    tile->Initialize();
    const TwipsBox &tmpl = m_tileBox[0];
    m_tileBox[size_t(i)].Move(tmpl.Left, tmpl.Height * (i - 1) + tmpl.Top, tmpl.Width, tmpl.Height);

    const QString id = text(rs, "FID", QStringLiteral("0"));
    tile->SetProductID(id);
    tile->SetproductCode(text(rs, "FName", QString()));
    tile->SetDownloadURL(downloadUrl);
    tile->SetAppCaption(text(rs, "FCaption", QString()));
    tile->SetDescription(text(rs, "FDescription", QString()));
    tile->SetFree(Variant::ToBool(field(rs, "FIsFree", false)));
    tile->SetGrade(gradeText(field(rs, "FRating", 0)));
    tile->SetSaleCount(text(rs, "FPopularity", QStringLiteral("0")));
    tile->SetURL(text(rs, "FDetailURL", QString()));
    tile->SetOrderURL(text(rs, "FOrderURL", QString()));
    tile->SetUpdateDate(dateText(rs.Fields(QStringLiteral("FUpdateDate"))));
    tile->SetPrice(text(rs, "FPrice", QStringLiteral("0")));
    bool added = false;
    if (group == ProductGroup) {
        added = true;
    } else if (group != NeverAddedGroup) {
        QPointer<AppList> self(this);
        added = IsUserApp(id); // a failure is reported to the host, which may close the page
        if (!self || m_terminated || !tile)
            return;
    }
    tile->SetIsAdded(added);
    tile->SetIsUpdateItem(onUpdates);
    // Last: the tile names its picture after its ProductID.
    tile->SetLocalImageFile(rs.Fields(QStringLiteral("FImage")));
    tile->RefreshUI();
    tile->show();
}

void AppList::RefreshAppItemStatus(const QString &sProductID)
{
    for (size_t i = 1; i < m_AppInfo.size(); ++i) {
        AppInfo *tile = m_AppInfo[i];
        if (tile && tile->ProductID() == sProductID) {
            tile->SetIsAdded(false);
            tile->RefreshUI(true);
            return;
        }
    }
}

void AppList::RemoveAppList()
{
    for (size_t i = 1; i < m_AppInfo.size(); ++i)
        Trap([&] {
            if (m_AppInfo[i])
                m_AppInfo[i]->hide();
        });
}

void AppList::OnCheckChangedTick()
{
    QPointer<AppList> self(this);
    m_tmrCheckChanged->stop();
    AtBoundary(QStringLiteral("AppList.tmrCheckChanged_Timer"), [&] {
        if (App().DeletedAppIDs.isEmpty())
            return;
        // Taken and emptied in one step: the desktop adds to it between ticks.
        const QStringList ids = SplitDeletedAppIDs(App().DeletedAppIDs);
        App().DeletedAppIDs.clear();
        for (const QString &id : ids) {
            RefreshAppItemStatus(id);
            if (!self)
                return;
        }
    });
    // The polling goes on whatever a refresh raised.
    if (self && !m_terminated)
        m_tmrCheckChanged->start();
}

void AppList::OnAfterUpdateTick()
{
    m_tmrAfterUpdate->stop();
    AtBoundary(QStringLiteral("AppList.tmrAfterUpdate_Timer"), [this] { LoadAppList(1); });
}

void AppList::Terminate()
{
    QPointer<AppList> self(this);
    RunSteps({
        [this] {
            m_terminated = true;
            m_tmrCheckChanged->stop();
            m_tmrAfterUpdate->stop();
        },
        [this] {
            if (m_rsApp) {
                if (m_rsApp->State() != Db::adStateClosed)
                    m_rsApp->Close();
                m_rsApp.reset();
            }
        },
        [this] {
            // Closing the page pauses the tiles' downloads.
            for (size_t i = 0; i < m_AppInfo.size(); ++i) {
                QPointer<AppInfo> tile = m_AppInfo[i];
                if (!tile)
                    continue;
                Trap([&] { tile->PauseDownload(); });
                if (tile)
                    Trap([&] { tile->Terminate(); });
            }
            // Destroyed after the current event: Terminate may run inside a tile's own callback.
            for (size_t i = 1; i < m_AppInfo.size(); ++i)
                if (m_AppInfo[i])
                    m_AppInfo[i]->deleteLater();
            m_AppInfo.resize(1);
            m_tileBox.resize(1);
        },
    });
    // No yield while being destroyed: nothing may run against a half-destroyed control.
    if (!m_destroying)
        Trap([] { Tick::DoEvents(); });
    if (!self)
        return;
    Trap([this] {
        if (m_Subclass)
            m_Subclass->DetachWindow();
        m_Subclass.reset();
    });
}
