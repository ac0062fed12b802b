#include "frmMyApp.h"
#include "MyApp.h"
#include "ProductFamily.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "platform/registry/Registry.h"
#include "platform/subclass/AppIdMessage.h"
#include "platform/subclass/Subclasser.h"
#include "platform/units/Units.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTimer>

namespace {

// Design client area: 10395 x 7860 twips; the control sits 100 twips below the top.
constexpr double DesignWidthTwips = 10395;
constexpr double DesignHeightTwips = 7860;
constexpr double ControlTopTwips = 100;

QString MainFormFolder()
{
    return QDir::toNativeSeparators(QStringLiteral("/Graphics/MainForm/"));
}

} // namespace

frmMyApp::frmMyApp(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("我的应用"));
    resize(Units::RoundPixels(Units::TwipsToPixelsF(DesignWidthTwips)),
           Units::RoundPixels(Units::TwipsToPixelsF(DesignHeightTwips)));
    m_MyApp = new ::MyApp(this);
    m_MyApp->setObjectName(QStringLiteral("MyApp"));
    // Its ticks are not handled.
    m_tmrCaptureMouse = new QTimer(this);
    m_tmrCaptureMouse->setInterval(50);
    connect(qApp, &QApplication::focusChanged, this, &frmMyApp::onFocusChanged);
}

frmMyApp::~frmMyApp()
{
    if (App().MyAppWindow == this)
        App().MyAppWindow = nullptr;
    if (m_Subclass)
        m_Subclass->DetachWindow();
}

frmMyApp *frmMyApp::Loaded()
{
    auto *w = qobject_cast<frmMyApp *>(App().MyAppWindow.data());
    return (w && !w->m_unloaded) ? w : nullptr;
}

frmMyApp *frmMyApp::Load()
{
    if (frmMyApp *w = Loaded())
        return w;
    auto window = std::make_unique<frmMyApp>();
    App().MyAppWindow = window.get();
    try {
        window->Form_Load();
    } catch (...) {
        App().MyAppWindow = nullptr;
        throw;
    }
    return window.release();
}

void frmMyApp::Form_Load()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QString code = App().ProductID.toUpper();
    switch (ProductFamilyOf(code)) {
    case ProductFamily::Trade:
        m_MyApp->SetPicPath(Registry::ReadValue(GetEditionRegKey(App().ProductID), Orba::RegValuePath, QString())
                            + MainFormFolder());
        break;
    case ProductFamily::Retail:
        m_MyApp->SetPicPath(Registry::ReadValue(Orba::RetailProductRegKey, Orba::RegValuePath, QString())
                            + MainFormFolder());
        break;
    case ProductFamily::SubModule:
    case ProductFamily::Accounting:
        m_MyApp->SetPicPath(GetProductPath(GetProductVersion())
                            + QDir::toNativeSeparators(QStringLiteral("Graphics/MainForm/")));
        break;
    case ProductFamily::Unknown:
        break;
    }

    m_Subclass = std::make_unique<Subclasser>();
    m_Subclass->AttachWindow(this, this);
    m_Subclass->SetMessageList({AppIdMessageType});

    App().PendingAppChanges = 0;
    Form_Resize();
    m_MyApp->Initialize();
}

void frmMyApp::Form_Resize()
{
    const double top = Units::TwipsToPixelsF(ControlTopTwips);
    const double height = double(this->height()) - top;
    if (height < 0)
        return;
    m_MyApp->setGeometry(0, Units::RoundPixels(top), width(), Units::RoundPixels(height));
}

void frmMyApp::resizeEvent(QResizeEvent *)
{
    Form_Resize();
}

void frmMyApp::Form_Activate()
{
    if (m_unloaded)
        return;
    Trap([this] {
        if (auto tab = App().objTab)
            tab->RegisterWindow(this);
    });
}

void frmMyApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

// Focus coming into the page from elsewhere in this application is an activation; coming back
// from another application (focus from nowhere) is not.
void frmMyApp::onFocusChanged(QWidget *old, QWidget *now)
{
    const auto inside = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    if (old && inside(now) && !inside(old))
        Form_Activate();
}

void frmMyApp::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    RunSteps({
        [&] {
            if (m_Subclass) {
                m_Subclass->DetachWindow();
                m_Subclass.reset();
            }
        },
        [&] { m_MyApp->Terminate(); },
    });
    if (App().MyAppWindow == this)
        App().MyAppWindow = nullptr;
    hide();
    deleteLater();
}

void frmMyApp::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}

void frmMyApp::Before(bool &, QObject *, QEvent *) {}

void frmMyApp::After(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Type(AppIdMessageType) || m_unloaded)
        return;
    Trap([this] { m_MyApp->FillHXApp(); });
}
