#include "WebBrowser.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QResizeEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcWebBrowser, "orba.webbrowser")

namespace {
const QString kNavigateScriptName = QStringLiteral("orba-navigate-script");
constexpr int kAborted = -3; // the engine's code for a navigation stopped before it ended
} // namespace

class WebBrowser::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, WebBrowser *owner) : QWebEnginePage(profile, owner), m_Owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return m_Owner && m_Owner->BeforeNavigate(url, isMainFrame);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &source) override
    {
        qCDebug(lcWebBrowser) << "page script:" << source << line << message;
    }

private:
    QPointer<WebBrowser> m_Owner;
};

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    m_View = new QWebEngineView(this);
    m_Page = new Page(QWebEngineProfile::defaultProfile(), this);
    QWebEngineSettings *settings = m_Page->settings();
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_View->setPage(m_Page);
    connect(m_Page, &QWebEnginePage::loadingChanged, this, &WebBrowser::LoadingChanged);
}

WebBrowser::~WebBrowser()
{
    // The view goes before its page.
    delete m_View;
    m_View = nullptr;
}

bool WebBrowser::IsOpenable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
           || url == QUrl(QStringLiteral("about:blank"));
}

bool WebBrowser::Navigate(const QString &address)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || !IsOpenable(url)) {
        qCDebug(lcWebBrowser) << "not opened:" << address;
        return false;
    }
    m_Page->load(url);
    return true;
}

QString WebBrowser::LocationURL() const { return m_Page->url().toString(); }

void WebBrowser::SetNavigateScript(const QString &source)
{
    QWebEngineScriptCollection &scripts = m_Page->scripts();
    for (const QWebEngineScript &old : scripts.find(kNavigateScriptName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(kNavigateScriptName);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

void WebBrowser::SetBodyScroll(const QString &value)
{
    const QString quoted = QLatin1Char('"') + QString(value).remove(QLatin1Char('"')).remove(QLatin1Char('\\'))
                           + QLatin1Char('"');
    const QString overflow = value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0    ? QStringLiteral("\"hidden\"")
                             : value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\"scroll\"")
                                                                                              : QStringLiteral("\"auto\"");
    m_Page->runJavaScript(QStringLiteral("if (document.body) { document.body.setAttribute(\"scroll\", %1);"
                                         " document.body.style.overflow = %2; }")
                              .arg(quoted, overflow));
}

bool WebBrowser::BeforeNavigate(const QUrl &url, bool topLevel)
{
    if (m_Blanking && url == QUrl(QStringLiteral("about:blank")) && topLevel) {
        m_Blanking = false;
        return true;
    }
    if (!IsOpenable(url)) {
        qCDebug(lcWebBrowser) << "refused:" << url;
        m_Cancelled.insert(url);
        return false;
    }
    bool cancel = false;
    const QPointer<WebBrowser> self(this);
    Q_EMIT BeforeNavigate2(url.toString(), topLevel, cancel);
    if (!self)
        return false;
    if (cancel)
        m_Cancelled.insert(url);
    return !cancel;
}

void WebBrowser::LoadingChanged(const QWebEngineLoadingInfo &info)
{
    const QUrl url = info.url();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_Cancelled.remove(url);
        Q_EMIT DocumentComplete(url.toString());
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        // Our own refusal, or a load that another navigation replaced, is no failure.
        if (m_Cancelled.remove(url) || info.errorCode() == kAborted)
            return;
        const int status = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode()
                                                                                           : -qAbs(info.errorCode());
        bool cancel = false;
        const QPointer<WebBrowser> self(this);
        Q_EMIT NavigateError(url.toString(), status, cancel);
        if (self && cancel) {
            m_Blanking = true;
            m_Page->load(QUrl(QStringLiteral("about:blank")));
        }
        return;
    }
    default:
        return;
    }
}

void WebBrowser::resizeEvent(QResizeEvent *event)
{
    m_View->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}
