#include "FakeHost.h"
#include "platform/funcview/FuncView.h"
#include <QWidget>

// Arguments are joined without quoting, so an empty or null one shows as nothing between two
// commas, and a bool shows as true or false.
QString FakeCall::text() const
{
    QStringList parts;
    for (const QVariant &a : args)
        parts << a.toString();
    return object + QLatin1Char('.') + member + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Keeps the item's key rather than its pointer, so a record stays readable after the item is gone.
// A null item becomes an invalid QVariant, which text() prints as empty.
static QVariant itemArg(FuncViewItem *item)
{
    return item ? QVariant(item->Key()) : QVariant();
}

QString FakeLogin::get(const char *name) const
{
    return values.value(QString::fromLatin1(name));
}

void FakeLogin::ShowLogin(QVariant &)
{
    m_host->record("Login", "ShowLogin");
    if (onShowLogin)
        onShowLogin();
}

bool FakeData::AddDeskItem(FuncViewItem *item)
{
    m_host->record("Data", "AddDeskItem", {itemArg(item)});
    return addDeskItemAnswer;
}

bool FakeData::RemoveDeskItem(FuncViewItem *item)
{
    m_host->record("Data", "RemoveDeskItem", {itemArg(item)});
    return removeDeskItem ? removeDeskItem(item) : removeDeskItemAnswer;
}

void FakeData::WriteAppLog(const QString &funcKey, const QString &logText, const QVariant &visitPos)
{
    m_host->record("Data", "WriteAppLog", {funcKey, logText, visitPos});
}

void FakeData::ReportAction(const QString &funcCode, const QString &actionText)
{
    m_host->record("Data", "ReportAction", {funcCode, actionText});
}

QVariant FakeData::SetupAppInfo(const QString &configPath)
{
    m_host->record("Data", "SetupAppInfo", {configPath});
    // The function wins over the fixed answer when both are set. Calls it makes on the host land
    // in the log after this one.
    return setupAppInfo ? setupAppInfo(configPath) : setupAppInfoAnswer;
}

FuncViewPanel *FakeTab::ItemView()
{
    m_host->record(m_object, "ItemView");
    if (!itemView && m_object == QLatin1String("Page:Desktop"))
        return m_host->desktopView();
    return itemView;
}

std::shared_ptr<HostFrame> FakeTab::Frame()
{
    // hasFrame = false plays a tab that has no frame.
    return hasFrame ? m_host->frame : nullptr;
}

void FakeTab::FireRefresh(bool reload)
{
    m_host->record(m_object, "FireRefresh", {reload});
}

void FakeTab::OpenApp(const QString &appId)
{
    m_host->record(m_object, "OpenApp", {appId});
}

void FakeTab::OpenItem(FuncViewItem *item, qint32 flags)
{
    m_host->record(m_object, "OpenItem", {itemArg(item), flags});
}

void FakeTab::FireRaiseError(qint32 number, const QString &source, const QString &description)
{
    m_host->record(m_object, "FireRaiseError", {number, source, description});
    if (onRaiseError)
        onRaiseError(number);
}

void FakeTab::RegisterWindow(QWidget *)
{
    m_host->record(m_object, "RegisterWindow");
}

std::shared_ptr<HostTab> FakeFrame::Page(const QString &name)
{
    // A name missing from knownPages gives null here too.
    return m_host->page(name);
}

std::shared_ptr<HostData> FakeFrame::Data()
{
    return m_host->data;
}

std::shared_ptr<HostLogin> FakeFrame::Login()
{
    return m_host->login;
}

QWidget *FakeFrame::hWnd()
{
    return window ? window : m_host->frameWidget();
}

void FakeFrame::FireRaiseError(qint32 number, const QString &source, const QString &description)
{
    m_host->record("Frame", "FireRaiseError", {number, source, description});
}

// The fakes only store this pointer while the host is being built. It is a raw pointer, so the
// host must outlive any fake that is still called.
FakeHost::FakeHost()
    : tab(std::make_shared<FakeTab>(this, QStringLiteral("Tab"))), frame(std::make_shared<FakeFrame>(this)),
      login(std::make_shared<FakeLogin>(this)), data(std::make_shared<FakeData>(this))
{
}

FakeHost::~FakeHost()
{
    if (m_desktopView)
        FuncView::UnregisterDropTarget(m_desktopView.get());
    // Windows the library parented to the frame go with it, before the pane they may point at.
    m_frameWidget.reset();
    m_desktopView.reset();
}

QWidget *FakeHost::frameWidget()
{
    if (!m_frameWidget) {
        m_frameWidget = std::make_unique<QWidget>();
        m_frameWidget->setObjectName(QStringLiteral("FakeHostFrame"));
        m_frameWidget->resize(1024, 768);
    }
    return m_frameWidget.get();
}

FuncView *FakeHost::desktopView()
{
    if (!m_desktopView) {
        m_desktopView = std::make_unique<FuncView>();
        m_desktopView->setObjectName(QStringLiteral("FakeHostDesktop"));
        m_desktopView->resize(600, 400);
        FuncView::RegisterDropTarget(m_desktopView.get());
    }
    return m_desktopView.get();
}

std::shared_ptr<FakeTab> FakeHost::page(const QString &name)
{
    if (!knownPages.contains(name, Qt::CaseInsensitive))
        return nullptr;
    // The lower-case key makes "desktop" and "Desktop" one page. Its label keeps the spelling of
    // the first request, so both would record as "Page:desktop" if that came first.
    auto &p = m_pages[name.toLower()];
    if (!p)
        p = std::make_shared<FakeTab>(this, QStringLiteral("Page:") + name);
    return p;
}

// Matches the member name alone, with case: "FireRaiseError" returns calls on the tab, the pages
// and the frame together, in call order.
std::vector<FakeCall> FakeHost::callsOf(const QString &member) const
{
    std::vector<FakeCall> out;
    for (const auto &c : m_calls)
        if (c.member == member)
            out.push_back(c);
    return out;
}

QStringList FakeHost::callTexts() const
{
    QStringList out;
    for (const auto &c : m_calls)
        out << c.text();
    return out;
}

void FakeHost::record(const QString &object, const QString &member, QVariantList args)
{
    m_calls.push_back({object, member, std::move(args)});
}
