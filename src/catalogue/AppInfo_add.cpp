#include "catalogue/AppInfoParts.h"
#include "download/CDLTasks.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "install/clsAddApp.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/onlineservice/TalvoApi.h"
#include "platform/picture/WaitCursor.h"
#include "platform/tick/Tick.h"
#include "platform/variant/Format.h"
#include "platform/error/OrbaError.h"
#include "shared/CDB.h"
#include "shared/LoadResFile.h"
#include "shared/ModNetWork.h"
#include "shared/modGlobal.h"
#include "shared/Boundary.h"
#include "widgets/PictureBox.h"
#include <QLabel>
#include <QLoggingCategory>
#include <QUrl>
#include <cmath>

Q_LOGGING_CATEGORY(lcTile, "orba.catalogue.tile")

namespace {

HostTab &Tab()
{
    if (!App().objTab)
        throw OrbaError::ObjectNotSet(QString());
    return *App().objTab;
}

// An error of a procedure that reports to the host: it goes to the tab, with no source.
void ReportToTab(const StepResult &r)
{
    if (!r.failed())
        return;
    const StepResult sent = Trap([&] { Tab().FireRaiseError(r.number, QString(), r.description); });
    if (sent.failed())
        qCWarning(lcTile) << r.number << r.description;
}

bool NetworkUsable()
{
    WaitCursor wait;
    return CheckDNS(3000, true);
}

// The app code of a finished app: the tile's own code, else the catalogue's FName of the ID.
QString SaleCode(const QString &sProductID)
{
    QString code;
    RunSteps({[&] {
        if (!App().oDB)
            return;
        RecordsetPtr rs;
        if (!App().oDB->QueryForRead(QStringLiteral("select FName from t_AP_Application where FID=?"), rs, {sProductID})
            || !rs)
            return;
        if (!rs->Eof())
            code = rs->Fields(QStringLiteral("FName")).toString();
        rs->Close();
    }});
    return code;
}

void ReportSale(const QString &code)
{
    if (code.isEmpty())
        return;
    RunSteps({[&] {
        std::unique_ptr<TalvoApi> api = CreateTalvoApi();
        if (api)
            api->UpdateSales(code, 1);
    }});
}

} // namespace

QString SpeedText(qint32 speed)
{
    if (speed < 1024)
        return QString::number(speed) + QStringLiteral("byte/秒");
    return FormatFixed2(speed / 1024.0) + QStringLiteral("KB/秒");
}

QString PercentText(qint32 fileSize, qint32 downSize)
{
    // Two decimals, halves to the even neighbour, then a whole percent.
    const double hundredths = std::nearbyint(double(downSize) / double(fileSize) * 100.0);
    return QString::number(qint64(hundredths)) + QStringLiteral("%");
}

qint32 AppInfo::GetAddState() const
{
    if (m_Free)
        return m_IsAdded ? 3 : 2;
    return m_IsAdded ? 5 : 4;
}

void AppInfo::picBtnAdd_Click()
{
    AtBoundary(QStringLiteral("picBtnAdd_Click"), [this] { AddClick(); });
}

void AppInfo::AddClick()
{
    if (m_IsAdded && !m_IsUpdateItem)
        return;
    QPointer<AppInfo> self(this);
    ReportToTab(Trap([&] {
        if (m_Free)
            RefreshAddButton(QStringLiteral("正在添加"));
        m_DownState = Idle;
        const bool usable = NetworkUsable();
        if (!self)
            return;
        if (!usable) {
            RefreshAddButton(QString());
            picDownLoad->hide();
            return;
        }
        if (m_Free) {
            RefreshAddButton(QStringLiteral("正在添加"));
            m_DownloadURL = m_DownloadURL.trimmed();
            if (!m_DownloadURL.isEmpty() && m_DownloadURL.right(4).compare(QStringLiteral(".rar"), Qt::CaseInsensitive) == 0) {
                picDownLoad->show();
                picDownLoad->raise();
                StartOrPauseDownload();
            } else {
                MsgBox::Show(QStringLiteral("下载失败!"), MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("提示"), this);
                if (!self)
                    return;
                RefreshAddButton(QString());
                picDownLoad->hide();
            }
        } else if (!m_OrderURL.isEmpty()) {
            OpenPage(oFrm_GMHX, m_OrderURL, QStringLiteral("购买意向提交"), false);
        }
    }));
}

void AppInfo::SetPanelPicture(const QString &resName, const QString &tip)
{
    // A full or unwritable temporary folder must not stop a running add.
    const QImage pic =
        LoadResFileTolerant(resName, QStringLiteral("CUSTOM"), QStringLiteral("JPG"), ResPicture).value<QImage>();
    picContinueOrPause->SetPicture(pic);
    picContinueOrPause->setToolTip(tip);
}

void AppInfo::StartOrPauseDownload()
{
    // Its errors go to the host, whoever called it.
    ReportToTab(Trap([this] { PauseOrStart(); }));
}

void AppInfo::PauseOrStart()
{
    QPointer<AppInfo> self(this);
    if (m_DownState == Connecting || m_DownState == Downloading) {
        Tick::DoEvents();
        if (!self)
            return;
        if (m_oAddApp)
            m_oAddApp->DLs()->RemoveByTaskKey(m_ProductID);
        SetPanelPicture(QStringLiteral("go"), QStringLiteral("继续"));
        lblDownLoad->setText(QStringLiteral("暂停中"));
        Tick::DoEvents();
        if (!self)
            return;
        m_DownState = Paused;
    } else {
        if (!m_oAddApp) {
            auto addApp = std::make_unique<clsAddApp>();
            std::shared_ptr<HostFrame> frame = Tab().Frame();
            addApp->SetPlatFrame(frame);
            if (!frame)
                throw OrbaError::ObjectNotSet(QString());
            addApp->SetPatchDir(frame->Login()->AppPlatPath());
            connect(addApp.get(), &clsAddApp::Completed, this, &AppInfo::oAddApp_Completed, Qt::DirectConnection);
            connect(addApp.get(), &clsAddApp::DownRate, this, &AppInfo::oAddApp_DownRate, Qt::DirectConnection);
            m_oAddApp = std::move(addApp);
        } else {
            m_oAddApp->DLs()->RemoveRrash();
        }
        const quint32 finished = m_finishCount;
        QString id = m_ProductID;
        m_oAddApp->AddHXApp(id, false, false);
        if (!self || m_finishCount != finished)
            return; // the add already ended (a refused package reports at once)
        SetPanelPicture(QStringLiteral("pause"), QStringLiteral("暂停"));
        lblDownLoad->setText(QStringLiteral("正在创建连接"));
        Tick::DoEvents();
        if (!self)
            return;
        // A completion inside the yield has already set the tile's state.
        if (m_finishCount == finished)
            m_DownState = Connecting;
    }
    picDownLoad->update();
}

void AppInfo::CancelDownload()
{
    if (m_oAddApp && !m_DownloadURL.isEmpty())
        m_oAddApp->DLs()->RemoveByTaskKey(m_ProductID);
    m_DownState = Idle;
    RefreshAddButton(QString());
    picDownLoad->hide();
}

void AppInfo::PauseDownload()
{
    if (m_DownState == Connecting || m_DownState == Downloading)
        StartOrPauseDownload();
}

void AppInfo::oAddApp_DownRate(qint32 FileSize, qint32 DownSize, qint32 Speed)
{
    QPointer<AppInfo> self(this);
    AtBoundary(QStringLiteral("oAddApp_DownRate"), [&] {
        Tick::DoEvents();
        if (!self)
            return;
        // A pause or cancel taken inside the yield stands; the late report changes nothing.
        if (m_DownState != Connecting && m_DownState != Downloading)
            return;
        m_DownState = Downloading;
        lblDownLoad->setText(SpeedText(Speed));
        if (DownSize <= FileSize)
            ShowProgress(FileSize, DownSize);
    });
}

void AppInfo::ShowProgress(qint32 FileSize, qint32 DownSize)
{
    if (FileSize == 0)
        return;
    const double fill = double(DownSize) / double(FileSize) * m_frameTwips.width();
    lblPercent->resize(Units::RoundPixels(fill / PanelModel::TwipsPerPixel), lblPercent->height());
    lblPercent->repaint();
    lblRate->setText(PercentText(FileSize, DownSize));
}

void AppInfo::oAddApp_Completed(bool &bSuccessed, QString &sErrMsg, QString &sProductID, bool &bTrash)
{
    QPointer<AppInfo> self(this);
    const bool own = sProductID == m_ProductID;
    if (own)
        ++m_finishCount;
    StepResult r;
    if (bSuccessed) {
        const QString ownCode = m_productCode;
        r = Trap([&] {
            App().PendingAppChanges += 1;
            Tab().Frame()->Page(QStringLiteral("Desktop"))->FireRefresh(true);
            if (!self)
                return;
            if (own) {
                m_IsAdded = true;
                m_DownState = Added;
                picDownLoad->hide();
                RefreshAddButton(QString());
            }
            if (m_IsUpdateItem)
                Q_EMIT UpdateCompleted();
        });
        if (!r.failed())
            ReportSale(own ? ownCode : SaleCode(sProductID));
    } else {
        r = Trap([&] {
            if (own) {
                m_IsAdded = false;
                RefreshAddButton(QString());
            }
            MsgBox::Show(sErrMsg, MsgBox::Critical | MsgBox::OKOnly, QStringLiteral("青岚提示"), self);
            if (self && own)
                CancelDownload();
        });
    }
    if (r.failed()) {
        ReportToTab(r);
        return;
    }
    bTrash = true;
}

QString AppInfo::DetailAddress() const
{
    auto value = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QString query = QStringLiteral("Sales=") + value(m_SaleCount);
    query += QStringLiteral("&State=") + QString::number(GetAddState());
    query += QStringLiteral("&OperateURL=OperateApp");
    query += QStringLiteral("&LoginURL=LoginIn");
    query += QStringLiteral("&Version=") + value(m_Version);
    query += QStringLiteral("&UpdateDate=") + value(m_UpdateDate);
    query += QStringLiteral("&appCode=") + value(GetProductID());
    query += QStringLiteral("&appVersion=") + value(GetProductVersion());
    return m_URL + QStringLiteral("&") + query;
}

void AppInfo::ShowDetail()
{
    if (m_URL.isEmpty()) {
        MsgBox::Show(QStringLiteral("对不起，暂时没有详细页面!"), MsgBox::OKOnly, QStringLiteral("提示"), this);
        return;
    }
    QPointer<AppInfo> self(this);
    const bool usable = NetworkUsable();
    if (!self || !usable)
        return;
    OpenPage(oFrmDetail, DetailAddress(), QString(), true);
}

void AppInfo::oFrmDetail_oEventDoAct()
{
    if (GetAddState() == 3)
        Tab().OpenApp(m_ProductID);
    else
        AddClick();
}
