/*
 * Runs the life of the catalogue page window, from loading through activation to unloading. Load
 * registers the window in App().AppListWindow and then runs Form_Load, which attaches the message
 * sink and fills the catalogue control. Showing the window or moving the focus into it leads to
 * Form_Activate, which registers it with the host tab. Closing and destruction both end in
 * Form_Unload, which takes effect once. Event processing during the load can destroy the window,
 * so callers hold it through a QPointer.
 */
#include "catalogue/frmAppList.h"
#include "catalogue/AppList.h"
#include "catalogue/TwipsBox.h"
#include "host/HostTab.h"
#include "platform/subclass/AppIdMessage.h"
#include "platform/subclass/Subclasser.h"
#include "platform/tick/Tick.h"
#include "platform/error/OrbaError.h"
#include "shared/modGlobal.h"
#include <QApplication>
#include <QEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCatalogue, "orba.catalogue")

namespace {
// Raises a failed step on the host tab, or logs it when there is no tab. If raising it fails too,
// both errors go to the log and nothing is thrown.
void reportToTab(const StepResult &r, const QString &source)
{
    if (!r.failed())
        return;
    const StepResult sent = Trap([&] {
        if (const std::shared_ptr<HostTab> tab = App().objTab)
            tab->FireRaiseError(r.number, source, r.description);
        else
            qCWarning(lcCatalogue) << source << r.number << r.description;
    });
    if (sent.failed())
        qCWarning(lcCatalogue) << source << r.number << r.description << "(not reported:" << sent.description << ")";
}
} // namespace

frmAppList::frmAppList() : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("应用商店"));
    setObjectName(QStringLiteral("frmAppList"));
    resize(TwipsToPixel(10080), TwipsToPixel(7890));
    m_AppList = new AppList(this);
    m_AppList->setObjectName(QStringLiteral("AppList"));
    // Key preview: Esc closes the window whichever of its controls has the focus.
    qApp->installEventFilter(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &frmAppList::OnFocusChanged);
}

frmAppList::~frmAppList()
{
    // Focus moves while the children go: nothing of this window may hear it any more.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
    // Covers a window destroyed without a close event, for instance together with its parent;
    // after a normal close this does nothing.
    Form_Unload();
}

frmAppList *frmAppList::Instance()
{
    return qobject_cast<frmAppList *>(App().AppListWindow.data());
}

QPointer<frmAppList> frmAppList::Load()
{
    if (frmAppList *loaded = Instance())
        return loaded;
    QPointer<frmAppList> form = new frmAppList();
    // Registered before the load steps: Form_Load processes events, and a Load called from one of
    // them must find this window instead of making a second.
    App().AppListWindow = form.data();
    form->Form_Load();
    return form;
}

void frmAppList::Form_Load()
{
    m_Subclass = std::make_unique<Subclasser>();
    m_Subclass->AttachWindow(this, this);
    m_Subclass->SetMessageList({AppIdMessageType});
    App().DeletedAppIDs.clear();
    // DoEvents may destroy this window. The guard is checked before any member is used again, and
    // the reporting below needs only locals.
    QPointer<frmAppList> self(this);
    const StepResult r = Trap([&] {
        Tick::DoEvents();
        if (!self)
            return;
        m_AppList->Initialize();
        m_AppList->Refresh();
    });
    reportToTab(r, QStringLiteral("frmAppList.Form_Load"));
}

bool frmAppList::Holds(const QObject *o) const
{
    for (; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

void frmAppList::Show()
{
    // Read before show(), because a hidden window is activated through showEvent, while one
    // already visible gets no show event and needs the call below.
    const bool wasShown = isVisible();
    show();
    raise();
    // Placed at once, also while the frame itself is not shown yet.
    Form_Resize();
    if (wasShown)
        Form_Activate();
}

void frmAppList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

// m_active limits this to one registration per activation; it stays set until the focus moves to a
// widget outside this window.
void frmAppList::Form_Activate()
{
    if (m_active || m_unloaded)
        return;
    m_active = true;
    Trap([this] {
        if (const std::shared_ptr<HostTab> tab = App().objTab)
            tab->RegisterWindow(this);
    });
}

void frmAppList::OnFocusChanged(QWidget *old, QWidget *now)
{
    // Focus moving between widgets of this application; coming back from another one is no activation.
    if (!old || !now)
        return;
    // Moving between two controls of this window matches neither branch. From a host button into
    // the catalogue activates; the way back clears the flag, so the next entry activates again.
    if (Holds(now) && !Holds(old))
        Form_Activate();
    else if (!Holds(now) && Holds(old))
        m_active = false;
}

void frmAppList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmAppList::Form_Resize()
{
    // The control is laid out in twips, starting 10 twips below the top; an error in its layout is
    // trapped and not reported.
    Trap([this] { m_AppList->SetTwipsGeometry(0, 10, PixelsToTwip(width()), PixelsToTwip(height())); });
}

// Installed on the application, so it sees the events of every object. The isWidgetType test must
// come before the cast to QWidget, since key events also pass through objects that are not
// widgets.
bool frmAppList::eventFilter(QObject *watched, QEvent *event)
{
    // Keys of this window's controls; a pop-up (the tab bar's Others menu) is a window of its own.
    if (event->type() == QEvent::KeyPress && !m_unloaded && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == window() && Holds(watched)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Delete-on-close destroys the window later, from the event loop, so returning from here
        // is still valid. Returning true keeps the key from the control that had the focus.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAppList::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmAppList::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the steps run, so a call that comes back here during them, or later from the
    // destructor, returns at once.
    m_unloaded = true;
    // The next CreateTab loads a new window.
    if (App().AppListWindow == this)
        App().AppListWindow.clear();
    // The message sink is detached before the control is terminated, because After calls into that
    // control.
    RunSteps({
        [this] {
            if (m_Subclass)
                m_Subclass->DetachWindow();
            m_Subclass.reset();
        },
        [this] {
            if (m_AppList)
                m_AppList->Terminate();
        },
    });
}

// Nothing is done ahead of a message, and the handled flag is left as it came.
void frmAppList::Before(bool &, QObject *, QEvent *)
{
}

void frmAppList::After(QObject *window, QEvent *event)
{
    // The type must be checked before the cast below, which is valid only for an AppIdMessage.
    if (int(event->type()) != AppIdMessageType)
        return;
    const QString appId = static_cast<AppIdMessage *>(event)->AppId();
    const StepResult r = Trap([&] { m_AppList->RefreshAppItemStatus(appId); });
    reportToTab(r, QStringLiteral("frmAppList.ISubclassingSink_After"));
}
