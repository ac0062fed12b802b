#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;
class WebBrowser;

// The page browser window: one web browser covering the window, in which the app tile shows an
// app's detail page and a paid app's order page. The page talks back by navigating: a last address
// segment "LoginIn" asks for the host's sign-in, "OperateApp" asks the tile to act on the app.
// The owner makes a new window per page, sets URL (and the caption), calls ShowModal, and unloads it
// when ShowModal returns. Hold it in a QPointer: it deletes itself (later) when unloaded.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget *parent = nullptr);
    ~frmBrowser() override;

    // ---- Properties, in their order -----------------------------------------------------------
    QString URL() const { return m_URL; }
    void SetURL(const QString &value) { m_URL = value; }
    QString Action() const { return m_Action; }
    void SetAction(const QString &value) { m_Action = value; }
    bool bAutoCaption() const { return m_bAutoCaption; }
    void SetbAutoCaption(bool value) { m_bAutoCaption = value; }
    bool bIsModeless() const { return m_bIsModeless; }
    void SetbIsModeless(bool value) { m_bIsModeless = value; }

    // Shows the window modally; returns when it is closed or unloaded. Hiding it on the way (the
    // sign-in sequence) does not end the modal show.
    void ShowModal();
    // Unloads the window: it hides, its modal show returns and it is deleted later. Safe twice.
    void Unload();
    bool IsUnloaded() const { return m_Unloaded; }

    WebBrowser *AppBrowser() const { return m_AppBrowser; }

    // The text after the last "/" of an address (all of it without one), query and fragment included.
    static QString LastSegment(const QString &address);

Q_SIGNALS:
    // The page asked to act on the app; raised while the window is hidden, just before it unloads.
    void oEventDoAct();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ActivateShown();
    void NoteActivation();
    void Form_Activate();
    void AppBrowser_BeforeNavigate2(const QString &url, bool topLevel, bool &cancel);
    void AppBrowser_DocumentComplete(const QString &url);
    void AppBrowser_NavigateError(const QString &url, int status, bool &cancel);
    void LoginInSequence();
    void OperateAppSequence();
    void SetOuterSize(int width, int height);

    QString m_URL;
    QString m_Action;
    bool m_bAutoCaption = false;
    bool m_bIsModeless = false;
    bool m_Activated = false;

    WebBrowser *m_AppBrowser = nullptr;
    QEventLoop *m_ModalLoop = nullptr;
    bool m_Unloaded = false;
    bool m_SequencePending = false; // a navigation's sequence waits for its callback to return
    bool m_ShownSinceActivation = false;
    bool m_LeftForOwnWindow = false;
    bool m_OuterSizeSet = false;
};
