// Item actions and the panes' events: open, desk shortcut on and off, delete, the context menu,
// the keep-mode question and drags onto the host's desktop page.
#include "desktop/MyApp.h"
#include "desktop/DesktopHost.h"
#include "desktop/frmMyApp.h"
#include "platform/funcview/FuncView.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostTab.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/Boundary.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include <QApplication>
#include <QCursor>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesktopActions, "orba.desktop.actions")

namespace {

const QString LinkCode = QStringLiteral("C001C005");
const QString ExistsDesk = QStringLiteral("ExistsDesk");

// A host call or a yield may refill or close the pane; the item is only used while the pane holds it.
bool holds(const QPointer<FuncView> &pane, const FuncViewItem *item)
{
    return pane && pane->ItemList().IndexOf(item) >= 0;
}

void queueDeletedApp(const QString &appId)
{
    App().DeletedAppIDs += appId + DeletedAppSeparator;
}

// The widget under the pointer is the target itself or one of its children (a pane's scroll bar).
bool within(const QWidget *hit, const QWidget *target)
{
    return hit && target && (hit == target || target->isAncestorOf(hit));
}

} // namespace

void MyApp::connectPaneEvents()
{
    for (int i = 0; i < 3; ++i) {
        FuncView *pane = fv[i];
        connect(pane, &FuncView::MenuPopup, this, [this, i](int) {
            AtBoundary(QStringLiteral("MyApp.fv_MenuPopup"), [&] { fv_MenuPopup(i); });
        });
        connect(pane, &FuncView::ItemAction, this, [this, i](int, FuncViewItem *item, qint32 action) {
            AtBoundary(QStringLiteral("MyApp.fv_ItemAction"), [&] { fv_ItemAction(i, item, action); });
        });
        connect(pane, &FuncView::MenuCommand, this, [this, i](int, FuncViewMenuItem *entry) {
            AtBoundary(QStringLiteral("MyApp.fv_MenuCommand"), [&] { fv_MenuCommand(i, entry); });
        });
        connect(pane, &FuncView::KeepModeQuery, this, [this, i](int, qint32 reason, bool &keep) {
            AtBoundary(QStringLiteral("MyApp.fv_KeepModeQuery"), [&] { fv_KeepModeQuery(i, reason, keep); });
        });
        connect(pane, &FuncView::DragToDesktop, this, [this, i](int, FuncViewItem *item, bool &done) {
            AtBoundary(QStringLiteral("MyApp.fv_DragToDesktop"), [&] { fv_DragToDesktop(i, item, done); });
        });
    }
}

void MyApp::fv_ItemAction(int Index, FuncViewItem *item, qint32 action)
{
    DoItemAction(fv[Index], item, action, false);
}

void MyApp::fv_MenuCommand(int Index, FuncViewMenuItem *entry)
{
    if (!entry)
        return;
    QPointer<FuncView> pane(fv[Index]);
    FuncViewItem *item = pane->Items().SelectedItem();
    if (!item)
        return;
    const QString key = entry->Key().toUpper();
    if (key == QLatin1String("OPEN")) {
        DoItemAction(pane, item, 0, false);
    } else if (key == QLatin1String("LINK")) {
        QPointer<MyApp> self(this);
        ReportLinkAction(LinkCode, QStringLiteral("LinkMenu_") + item->Caption());
        if (!self || !holds(pane, item))
            return;
        // The menu only puts a shortcut on; one that is there already stays.
        if (DesktopHost::DesktopItems().Exists(item->Name()) || !holds(pane, item))
            return;
        item->SetInfo(ExistsDesk, 0);
        DoItemAction(pane, item, 1, false);
    } else if (key == QLatin1String("DELETE")) {
        DoItemAction(pane, item, 2, true);
    }
}

void MyApp::fv_MenuPopup(int Index)
{
    FuncView *pane = fv[Index];
    const bool selected = pane->Items().SelectedItem() != nullptr;
    // With no tab selected (an empty bar) pane 0 is not showing the user's apps.
    bool otherTab = false;
    if (Index == 0) {
        const CNaviItemPtr tab = NaviBar1->SelectItem();
        otherTab = tab && tab->Name() == QLatin1String("k_other");
    }
    FuncViewMenu &menu = pane->Menu();
    for (int i = 0; i < menu.Count(); ++i) {
        FuncViewMenuItem *entry = menu.At(i);
        if (Index == 0 && !otherTab && entry->Key() == QLatin1String("Delete"))
            entry->SetEnabled(false);
        else
            entry->SetEnabled(selected);
    }
}

void MyApp::fv_KeepModeQuery(int Index, qint32 reason, bool &keep)
{
    QWidget *hit = QApplication::widgetAt(QCursor::pos());
    keep = within(hit, fv[0]) || within(hit, fv[1]) || within(hit, fv[2])
           || (within(hit, NaviBar1) && fv[0]->Items().Mode() == 1);
    if (keep)
        return;
    // A mode button's own click switches the mode itself.
    if (hit == picDel[0] || hit == picDel[1] || hit == picDel[2] || hit == picShortCut)
        return;
    QPointer<MyApp> self(this);
    for (int i = 0; i < 4 && self; ++i)
        SetEditMode(i, false);
}

void MyApp::fv_DragToDesktop(int Index, FuncViewItem *item, bool &done)
{
    if (!item)
        return;
    QPointer<MyApp> self(this);
    QPointer<FuncView> pane(fv[Index]);
    ReportLinkAction(LinkCode, QStringLiteral("LinkDrag_") + item->Caption());
    if (!self || !done)
        return;
    DesktopHost::Page(QStringLiteral("Desktop"))->FireRefresh(true);
    if (!self)
        return;
    RefreshDeskMarks(Index);
    if (self && holds(pane, item))
        item->SetState(0);
}

void MyApp::DoItemAction(FuncView *pane, FuncViewItem *item, qint32 action, bool bConfirm)
{
    if (!item || !pane)
        return;
    const StepResult r = Trap([&] {
        switch (action) {
        case 0:
            openItem(pane, item);
            break;
        case 1:
            toggleDeskItem(pane, item);
            break;
        case 2:
            deleteItem(pane, item, bConfirm);
            break;
        default:
            break;
        }
    });
    if (r.failed())
        ReportAtBoundary(r, QString());
}

void MyApp::openItem(FuncView *pane, FuncViewItem *item)
{
    QPointer<MyApp> self(this);
    QPointer<FuncView> livePane(pane);
    const QString key = item->Key();
    Tick::DoEvents();
    if (!self || !livePane)
        return;
    // The yield may have refilled the pane: open what it holds under that key now.
    FuncViewItem *live = livePane->Items().Item(key);
    if (!live)
        return;
    // The host is handed a live item, so it opens the item before the page closes and empties the panes.
    DesktopHost::Page(QStringLiteral("Desktop"))->OpenItem(live, 0);
    if (self)
        unloadPage();
}

void MyApp::toggleDeskItem(FuncView *pane, FuncViewItem *item)
{
    QPointer<MyApp> self(this);
    QPointer<FuncView> livePane(pane);
    const bool onDesk = Variant::ToBool(Variant::IfNull(item->Info(ExistsDesk), 0));
    std::shared_ptr<HostData> data = DesktopHost::Data();
    const bool changed = onDesk ? data->RemoveDeskItem(item) : data->AddDeskItem(item);
    if (!self)
        return;
    // The host's desktop changed whether or not the pane still holds the item (a refill inside the
    // host's call); the refresh does not use the item.
    if (changed) {
        RefreshHostPages(nullptr, false);
        if (!self)
            return;
    }
    // The mark follows the click even when the host refused; a refilled pane has its own marks.
    if (holds(livePane, item))
        item->SetInfo(ExistsDesk, onDesk ? 0 : 1);
}

void MyApp::deleteItem(FuncView *pane, FuncViewItem *item, bool bConfirm)
{
    const int index = paneIndex(pane);
    if (index < 0)
        return;
    QPointer<MyApp> self(this);
    QPointer<FuncView> livePane(pane);
    auto alive = [&] { return self && holds(livePane, item); };
    if (bConfirm) {
        const int answer = MsgBox::Show(QStringLiteral("是否确认删除【") + item->Caption() + QStringLiteral("】？"),
                                        MsgBox::YesNo | MsgBox::Question, QStringLiteral("信息提示"), this);
        if (answer != MsgBox::Yes || !alive())
            return;
    }
    std::shared_ptr<HostData> data = DesktopHost::Data();
    data->WriteAppLog(item->Name(), QStringLiteral("删除") + item->Caption(), 0);
    if (!alive())
        return;
    const QString appId = Variant::ToTextOrEmpty(item->Info(QStringLiteral("FID")));
    const QString key = item->Key();

    if (index != 2)
        BeforeDeleteItem(item);
    const bool deleted = index == 0 ? DeleteUserAppItem(item) : DeleteUserApp(item);
    if (!deleted) {
        // The database kept the app (and said why): the item stays and the catalogue hears nothing.
        // The host's desktop may have lost the shortcut, so its page shows what it holds now.
        if (self)
            RefreshHostPages(nullptr, false);
        return;
    }
    // From here on the catalogue hears of the deletion whatever follows, a failed refresh included.
    struct QueueOnExit {
        QString id;
        ~QueueOnExit() { queueDeletedApp(id); }
    } queue{appId};
    if (!self || !livePane)
        return;
    // In pane 2 a refusal of the second removal keeps the item and refreshes nothing. A refill inside
    // the host's call leaves the pane's item of that key to be removed, and no item to hand over.
    if (index == 2) {
        FuncViewItem *current = holds(livePane, item) ? item : livePane->Items().Item(key);
        if (!current || !data->RemoveDeskItem(current) || !self || !livePane)
            return;
    }
    RefreshHostPages(nullptr, true);
    if (self && livePane)
        livePane->Items().Remove(key);
}

void MyApp::BeforeDeleteItem(FuncViewItem *)
{
}

void MyApp::RefreshHostPages(FuncViewItem *, bool bAll)
{
    DesktopHost::Page(QStringLiteral("Desktop"))->FireRefresh(true);
    if (!bAll)
        return;
    for (const char *name : {"BaseInfo", "SeqBook", "Report"}) {
        const StepResult r = Trap([&] {
            if (std::shared_ptr<HostTab> page = DesktopHost::Frame()->Page(QLatin1String(name)))
                page->FireRefresh(true);
        });
        if (r.failed())
            qCDebug(lcDesktopActions) << "refresh of" << name << "failed:" << r.number << r.description;
    }
}

void MyApp::AddDeletedAppID(const QString &sAppID)
{
    queueDeletedApp(sAppID);
}

int MyApp::paneIndex(const FuncView *pane) const
{
    for (int i = 0; i < 3; ++i)
        if (fv[i] == pane)
            return i;
    return -1;
}

void MyApp::unloadPage()
{
    if (auto *page = qobject_cast<frmMyApp *>(parentWidget()))
        page->Unload();
    else
        Terminate();
}
