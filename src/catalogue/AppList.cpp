// The catalogue control: its children, the tabs and the loading of a tab's list.
#include "catalogue/AppList.h"
#include "catalogue/AppInfo.h"
#include "platform/picture/SongFont.h"
#include "host/HostTab.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/picture/Picture.h"
#include "platform/subclass/Subclasser.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "shared/Boundary.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

namespace {
const QString UpdateTabName = QStringLiteral("keyupdatelist");
const QString UpdateTabTag = QStringLiteral("updatelist");
const QString SearchTabTag = QStringLiteral("searchresult");
const QString LoadingText = QStringLiteral("正在加载数据，请稍候 ...");
const QString NotFoundText = QStringLiteral("未找到相关应用！");
const QString BoxTitle = QStringLiteral("信息提示");
} // namespace

AppList::AppList(QWidget *parent) : QWidget(parent)
{
    setFont(SongFont(9));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    BuildChildren();
    m_rsApp = std::make_shared<Recordset>();
    // The design size; the page window places the control at its own size later.
    m_self.Move(0, 0, 10410, 5070);
    m_self.widget = this;
    m_self.Apply();
    UserControl_Resize();
}

AppList::~AppList()
{
    m_destroying = true;
    Trap([this] { Terminate(); });
}

void AppList::BuildChildren()
{
    m_tabBar = new NaviBar(this);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_barBox = TwipsBox(m_tabBar, 45, 45, 10275, 510);
    // The bar's style setters select a tab and raise its click at once: set them up before the
    // click is connected.
    m_tabBar->New_ShowStyle(1);
    m_tabBar->New_MarginLeft(20);
    BuildSearchPanel();

    m_picScroll = new PictureBox(this);
    m_picScroll->setObjectName(QStringLiteral("picScroll"));
    m_picScroll->SetBackColor(Qt::white);
    m_scrollBox = TwipsBox(m_picScroll, 45, 1260, 10185, 2355);

    m_picHXBack = new PictureBox(m_picScroll);
    m_picHXBack->setObjectName(QStringLiteral("picHXBack"));
    m_picHXBack->SetBackColor(Qt::white);
    m_picHXBack->hide();
    m_backBox = TwipsBox(m_picHXBack, 360, 450, 8970, 1230);

    m_VScroll = new QScrollBar(Qt::Vertical, m_picScroll);
    m_VScroll->setObjectName(QStringLiteral("VScroll"));
    m_VScroll->setRange(0, 100);
    m_VScroll->setSingleStep(10);
    m_VScroll->setPageStep(20);
    m_VScroll->hide();
    m_vscrollBox = TwipsBox(m_VScroll, 9495, 360, 240, 1275);
    connect(m_VScroll, &QScrollBar::valueChanged, this,
            [this](int) { AtBoundary(QStringLiteral("AppList.VScroll_Change"), [this] { VScroll_Change(); }); });

    AppInfo *tmpl = new AppInfo(m_picHXBack);
    tmpl->setObjectName(QStringLiteral("AppInfo0"));
    tmpl->hide();
    m_AppInfo.push_back(tmpl);
    m_tileBox.push_back(TwipsBox(tmpl, 0, 0, PixelsToTwip(tmpl->width()), PixelsToTwip(tmpl->height())));

    m_lblTips = new QLabel(QStringLiteral("正在加载应用，请稍候..."), m_picScroll);
    m_lblTips->setObjectName(QStringLiteral("lblTips"));
    QFont tipsFont = SongFont(14.25);
    tipsFont.setItalic(true);
    m_lblTips->setFont(tipsFont);
    m_lblTips->setAttribute(Qt::WA_TranslucentBackground);
    QPalette tipsPal = m_lblTips->palette();
    tipsPal.setColor(QPalette::WindowText, Qt::black);
    m_lblTips->setPalette(tipsPal);
    m_tipsBox = TwipsBox(m_lblTips, 1890, 135, 3300, 285);
    m_lblTips->adjustSize();
    m_tipsBox.Width = PixelsToTwip(m_lblTips->width());
    m_tipsBox.Height = PixelsToTwip(m_lblTips->height());

    m_Pagination = new ::Pagination(this);
    m_Pagination->setObjectName(QStringLiteral("Pagination"));
    m_Pagination->SetAlignment(1);
    m_pagerBox = TwipsBox(m_Pagination, 720, 3825, 8610, 450);
    // The pager fills the tiles inside its own call: a queued delivery would fill them late.
    connect(m_Pagination, &::Pagination::PageChanged, this,
            [this](qint32 &iPage, qint32 &, qint32 &) {
                AtBoundary(QStringLiteral("AppList.Pagination_PageChanged"),
                           [&] { ReloadOnePageData(qint16(iPage)); });
            },
            Qt::DirectConnection);

    m_tmrCheckChanged = new QTimer(this);
    m_tmrCheckChanged->setInterval(500);
    connect(m_tmrCheckChanged, &QTimer::timeout, this, &AppList::OnCheckChangedTick);
    m_tmrCheckChanged->start();
    m_tmrAfterUpdate = new QTimer(this);
    m_tmrAfterUpdate->setInterval(50);
    connect(m_tmrAfterUpdate, &QTimer::timeout, this, &AppList::OnAfterUpdateTick);

    m_tabBar->raise();
    m_VScroll->raise();
    m_lblTips->raise();

    connect(m_tabBar, &NaviBar::ItemClick, this, [this](CNaviItem *oItem) {
        AtBoundary(QStringLiteral("AppList.tabBar_ItemClick"), [&] { OnItemClick(oItem); });
    }, Qt::DirectConnection);
    connect(m_tabBar, &NaviBar::Resize, this,
            [this] { AtBoundary(QStringLiteral("AppList.tabBar_Resize"), [this] { tabBar_Resize(); }); });
}

AppInfo *AppList::Tile(int i) const
{
    if (i < 0 || size_t(i) >= m_AppInfo.size())
        return nullptr;
    return m_AppInfo[size_t(i)];
}

const TwipsBox &AppList::Box(const QWidget *control) const
{
    for (const TwipsBox *b : {&m_barBox, &m_panBox, &m_keyBox, &m_shapeBox, &m_searchBox, &m_scrollBox,
                              &m_vscrollBox, &m_backBox, &m_tipsBox, &m_pagerBox})
        if (b->widget == control)
            return *b;
    for (const TwipsBox &b : m_tileBox)
        if (b.widget == control)
            return b;
    return m_self;
}

void AppList::Initialize()
{
    TwipsBox &tmpl = m_tileBox[0];
    tmpl.Move(0, 50, tmpl.Width, 1230);
    m_Subclass = std::make_unique<Subclasser>();
    m_Subclass->AttachWindow(m_picScroll, this);
    m_Subclass->SetMessageList({int(QEvent::Wheel)});
    m_sKeyWord.clear();
}

void AppList::ShowListState(int state)
{
    switch (state) {
    case 0:
        m_lblTips->setText(LoadingText);
        m_lblTips->show();
        m_picHXBack->hide();
        break;
    case 1:
        m_lblTips->hide();
        m_picHXBack->show();
        break;
    case 2:
        m_lblTips->setText(NotFoundText);
        m_lblTips->show();
        m_picHXBack->hide();
        break;
    default:
        return;
    }
    m_listState = state;
    // The label is sized to its text and keeps its left edge.
    m_lblTips->adjustSize();
    m_tipsBox.Width = PixelsToTwip(m_lblTips->width());
    m_tipsBox.Height = PixelsToTwip(m_lblTips->height());
    m_tipsBox.Apply();
}

void AppList::InfoBox(const QString &description)
{
    MsgBox::Show(description, MsgBox::OKOnly | MsgBox::Information, BoxTitle);
}

void AppList::ReportError(qint32 number, const QString &description)
{
    if (const std::shared_ptr<HostTab> tab = App().objTab)
        tab->FireRaiseError(number, QString(), description);
}

void AppList::Refresh()
{
    QPointer<AppList> self(this);
    const StepResult r = Trap([&] {
        ShowListState(0);
        m_tabBar->AllData().Clear();
        const std::shared_ptr<Recordset> rs = GetAppGroups();
        if (!rs || rs->RecordCount() == 0) {
            ShowListState(2);
            m_tabBar->RefreshUI(); // no tab: only redraws
        } else {
            ShowListState(1);
            qint16 start = 1;
            const int count = rs->RecordCount();
            rs->MoveFirst();
            for (int i = 1; i <= count; ++i) {
                const qint32 groupId = Variant::ToLong(Variant::IfNull(rs->Fields(QStringLiteral("FGroupID")), 0));
                const QString name =
                    Variant::ToTextOrEmpty(Variant::IfNull(rs->Fields(QStringLiteral("FGroupName")), QString()));
                const CNaviItemPtr tab = m_tabBar->AllData().Add(QStringLiteral("key%1").arg(groupId), name);
                tab->SetTag(QString::number(groupId));
                if (App().CatalogStartType == groupId)
                    start = qint16(i);
                rs->MoveNext();
            }
            rs->Close();
            m_tabBar->RefreshUI(start);
            if (!self || m_terminated)
                return;
        }
        RefreshUpdateTab();
    });
    if (r.failed() && self)
        InfoBox(r.description);
}

void AppList::OnItemClick(CNaviItem *oItem)
{
    if (!oItem)
        return;
    // The tab itself, not its place: the Others menu can swap another tab in at the same index.
    if (oItem->Name() == m_sLastTabName)
        return;
    m_nLastTabIndex = oItem->Index();
    m_sLastTabName = oItem->Name();
    if (oItem->Tag() == SearchTabTag)
        DoSearch(false);
    else
        LoadAppList(1);
}

std::shared_ptr<Recordset> AppList::GetUpdateListRS(QString &condition, QVariantList &params)
{
    std::shared_ptr<Recordset> rs;
    const StepResult r = Trap([&] {
        condition = QStringLiteral(" and FCurrentDate is not null and FCurrentDate < FUpdateDate"
                                   " and FID in (select FAppID from t_AP_UserApp where FUserID = ?)"
                                   " and FGroupID in (select FGroupID from t_AP_AppGroup"
                                   " where FGroupName = ? or FGroupName = ?)");
        params = {GetUserID(), QStringLiteral("公共应用"), QStringLiteral("服务应用")};
        rs = GetApplications(condition, params);
    });
    if (r.failed()) {
        rs.reset();
        ReportError(r.number, r.description);
    }
    return rs;
}

void AppList::RefreshUpdateTab()
{
    const StepResult r = Trap([&] {
        QString condition;
        QVariantList params;
        int count = 0;
        if (const std::shared_ptr<Recordset> rs = GetUpdateListRS(condition, params)) {
            count = rs->RecordCount();
            rs->Close();
        }
        CNaviItems &tabs = m_tabBar->AllData();
        const qint16 index = tabs.Find(UpdateTabName);
        const QString caption = QStringLiteral("可更新应用(%1)").arg(count);
        if (count > 0) {
            if (index > 0)
                tabs.Item(index)->SetCaption(caption);
            else
                tabs.Add(UpdateTabName, caption)->SetTag(UpdateTabTag);
        } else if (index > 0) {
            tabs.Remove(index);
        }
        m_tabBar->RefreshUI(0);
    });
    if (r.failed())
        InfoBox(r.description);
}

void AppList::LoadAppList(qint16 Page)
{
    QPointer<AppList> self(this);
    const StepResult r = Trap([&] {
        const CNaviItemPtr tab = m_tabBar->SelectItem();
        if (!tab)
            return;
        ShowListState(0);
        QString condition;
        QVariantList params;
        const QString tag = tab->Tag();
        if (tag == UpdateTabTag) {
            GetUpdateListRS(condition, params);
        } else if (tag == SearchTabTag) {
            if (!m_sKeyWord.isEmpty()) {
                // In parentheses, so that what follows (the test-app filter) holds for both.
                condition = QStringLiteral(" and (FCaption like ? or FDescription like ?)");
                const QString pattern = QStringLiteral("%") + m_sKeyWord + QStringLiteral("%");
                params = {pattern, pattern};
            }
        } else {
            condition = QStringLiteral(" and FGroupID = ?");
            params = {tag};
        }
        m_rsApp = GetApplications(condition, params);
        if (!m_rsApp)
            return; // reported by the database object; the loading text stays
        const int count = m_rsApp->RecordCount();
        m_rsApp->SetPageSize(5);
        if (tag == UpdateTabTag) {
            RefreshUpdateTab();
            if (!self || m_terminated)
                return;
            if (m_tabBar->AllData().Find(UpdateTabName) < 0 && m_tabBar->AllData().Count() >= 1) {
                m_tabBar->RefreshUI(1);
                return;
            }
        }
        if (count < 1) {
            ShowListState(2);
            m_Pagination->hide();
            return;
        }
        ShowListState(1);
        m_Pagination->SetPagination(count, 5, 10);
        m_Pagination->RefreshUI(qMin<qint32>(Page, m_Pagination->PageCount()));
        if (!self || m_terminated)
            return;
        m_Pagination->show();
    });
    if (r.failed() && self) {
        ShowListState(2);
        ReportError(r.number, r.description);
    }
}
