#include "frmBrowser.h"

#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "platform/onlineservice/TalvoApi.h"
#include "platform/tick/Tick.h"
#include "platform/webbrowser/WebBrowser.h"
#include "shared/modGlobal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

Q_LOGGING_CATEGORY(lcBrowser, "orba.catalogue.browser")

namespace {

const QString kAfterNavigateScript = QStringLiteral("window.opener= null;window.onerror = function(){return true;};");

// Runs one step whose errors are ignored, leaving a log line.
void IgnoringErrors(const char *step, const std::function<void()> &fn)
{
    const StepResult r = Trap(fn);
    if (r.failed())
        qCDebug(lcBrowser) << step << "failed:" << r.number << r.description;
}

// objTab.Frame.Login, or nullptr when any link is missing.
std::shared_ptr<HostLogin> HostLoginNow()
{
    const std::shared_ptr<HostTab> tab = App().objTab;
    const std::shared_ptr<HostFrame> frame = tab ? tab->Frame() : nullptr;
    return frame ? frame->Login() : nullptr;
}

} // namespace

frmBrowser::frmBrowser(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("详细信息"));
    m_AppBrowser = new WebBrowser(this);
    m_AppBrowser->SetNavigateScript(kAfterNavigateScript);
    connect(m_AppBrowser, &WebBrowser::BeforeNavigate2, this, &frmBrowser::AppBrowser_BeforeNavigate2,
            Qt::DirectConnection);
    connect(m_AppBrowser, &WebBrowser::DocumentComplete, this, &frmBrowser::AppBrowser_DocumentComplete);
    connect(m_AppBrowser, &WebBrowser::NavigateError, this, &frmBrowser::AppBrowser_NavigateError,
            Qt::DirectConnection);
    SetOuterSize(800, 600);
}

frmBrowser::~frmBrowser()
{
    if (m_ModalLoop)
        m_ModalLoop->exit();
}

QString frmBrowser::LastSegment(const QString &address)
{
    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? address : address.mid(slash + 1);
}

void frmBrowser::SetOuterSize(int width, int height)
{
    // The frame is known once the window has a native window; until then the size is the inner one.
    QMargins frame;
    if (QWindow *w = windowHandle())
        frame = w->frameMargins();
    resize(width - frame.left() - frame.right(), height - frame.top() - frame.bottom());
}

void frmBrowser::ShowModal()
{
    if (m_Unloaded || m_ModalLoop)
        return;
    const QPointer<frmBrowser> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    ActivateShown();
    QEventLoop loop;
    m_ModalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self)
        m_ModalLoop = nullptr;
}

void frmBrowser::ActivateShown()
{
    raise();
    activateWindow();
    // Some platforms (offscreen, X without a window manager) leave a window shown again inactive;
    // when no window of this application is active, the shown one takes it, as a shown window does
    // on the desktop this window is made for.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_Unloaded && !QApplication::activeWindow())
            QApplication::setActiveWindow(this);
    });
}

void frmBrowser::Unload()
{
    if (m_Unloaded)
        return;
    m_Unloaded = true;
    hide();
    if (m_ModalLoop)
        m_ModalLoop->exit();
    deleteLater();
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}

void frmBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ShownSinceActivation = true;
    if (!m_OuterSizeSet) {
        m_OuterSizeSet = true;
        SetOuterSize(800, 600);
    }
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_AppBrowser->setGeometry(0, 0, width(), height());
}

bool frmBrowser::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        NoteActivation();
        break;
    case QEvent::WindowDeactivate: {
        QWidget *next = QApplication::activeWindow();
        m_LeftForOwnWindow = next && next != this;
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void frmBrowser::NoteActivation()
{
    // An activation is becoming the active window of this application: after a show, or coming
    // from another of its windows; coming back from another application is none.
    if (!m_ShownSinceActivation && !m_LeftForOwnWindow)
        return;
    m_ShownSinceActivation = false;
    m_LeftForOwnWindow = false;
    QTimer::singleShot(0, this, &frmBrowser::Form_Activate);
}

void frmBrowser::Form_Activate()
{
    if (m_Unloaded)
        return;
    IgnoringErrors("register", [this] {
        if (!m_Activated) {
            m_Activated = true;
            if (const std::shared_ptr<HostTab> tab = App().objTab)
                tab->RegisterWindow(this);
        } else {
            update(); // the frame is redrawn
        }
    });
    std::unique_ptr<TalvoApi> api;
    std::shared_ptr<HostLogin> login;
    IgnoringErrors("api object", [&] { api = CreateTalvoApi(); });
    IgnoringErrors("login", [&] { login = HostLoginNow(); });

    m_AppBrowser->Navigate(QStringLiteral("about:blank"));
    const QPointer<frmBrowser> self(this);
    Tick::DoEvents();
    if (!self || m_Unloaded)
        return;

    IgnoringErrors("assistant sign-in", [&] {
        if (api && login && !login->ServiceSession().trimmed().isEmpty()
            && !login->ServiceAccount().trimmed().isEmpty())
            api->loginAssistant();
    });
    api.reset();
    login.reset();
    m_AppBrowser->Navigate(m_URL);
}

void frmBrowser::AppBrowser_BeforeNavigate2(const QString &url, bool, bool &cancel)
{
    IgnoringErrors("before navigate", [&] {
        if (!HostLoginNow())
            return; // no host to ask: the navigation goes on
        const QString segment = LastSegment(url).toUpper();
        const bool loginIn = segment == QLatin1String("LOGININ");
        if (!loginIn && segment != QLatin1String("OPERATEAPP"))
            return;
        // Cancel at once; what hides, shows or unloads the window runs once the browser's callback
        // has returned.
        cancel = true;
        if (m_SequencePending || m_Unloaded)
            return;
        m_SequencePending = true;
        QTimer::singleShot(0, this, loginIn ? &frmBrowser::LoginInSequence : &frmBrowser::OperateAppSequence);
    });
}

void frmBrowser::LoginInSequence()
{
    m_SequencePending = false;
    if (m_Unloaded)
        return;
    const QPointer<frmBrowser> self(this);
    hide();
    IgnoringErrors("sign-in", [] {
        QVariant result;
        if (const std::shared_ptr<HostLogin> login = HostLoginNow())
            login->ShowLogin(result);
    });
    // Shown again within the same modal show: the activation reloads the page.
    if (self && !m_Unloaded) {
        show();
        ActivateShown();
    }
}

void frmBrowser::OperateAppSequence()
{
    m_SequencePending = false;
    if (m_Unloaded)
        return;
    const QPointer<frmBrowser> self(this);
    hide();
    Q_EMIT oEventDoAct();
    if (self)
        Unload();
}

void frmBrowser::AppBrowser_DocumentComplete(const QString &)
{
    m_AppBrowser->SetBodyScroll(QStringLiteral("auto"));
}

void frmBrowser::AppBrowser_NavigateError(const QString &url, int status, bool &cancel)
{
    qCDebug(lcBrowser) << "navigation failed:" << status << url;
    cancel = true;
}
