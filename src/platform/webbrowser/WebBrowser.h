#pragma once
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

class QWebEngineView;
class QWebEngineLoadingInfo;

// The embedded web browser: one view covering the control. Opens only http, https and
// about:blank; pages get no access to local files and the engine shows no error pages.
// Connect to the signals directly (handlers set cancel). A handler must not delete the control:
// run anything that tears it down after the handler returns.
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // Starts a navigation; an address of another kind is not opened (false).
    bool Navigate(const QString &address);
    // The address of the top document (or of the navigation under way).
    QString LocationURL() const;
    // A script run in every document, sub-frames included, once it is parsed.
    void SetNavigateScript(const QString &source);
    // Sets the top document body's scroll attribute, and the overflow style Chromium honours
    // ("auto", "yes", "no").
    void SetBodyScroll(const QString &value);

    QWebEngineView *View() const { return m_View; }
    static bool IsOpenable(const QUrl &url);

Q_SIGNALS:
    // Before every navigation of the top document or a frame; cancel stops it.
    void BeforeNavigate2(const QString &url, bool topLevel, bool &cancel);
    // The top document has loaded.
    void DocumentComplete(const QString &url);
    // A navigation failed (status: the HTTP status, else the engine's negative error code);
    // cancel shows an empty document in its place.
    void NavigateError(const QString &url, int status, bool &cancel);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Page;
    friend class Page;
    bool BeforeNavigate(const QUrl &url, bool topLevel);
    void LoadingChanged(const QWebEngineLoadingInfo &info);

    QWebEngineView *m_View = nullptr;
    Page *m_Page = nullptr;
    QSet<QUrl> m_Cancelled; // our own refusals, which the engine also reports as failed loads
    bool m_Blanking = false;
};
