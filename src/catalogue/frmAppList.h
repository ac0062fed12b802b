#pragma once
// The catalogue page window: one per thread, a child of the host's frame window, holding the
// catalogue control. It closes on Esc and hears message 1025 (an app removed elsewhere).
#include "host/ISubclassingSink.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class AppList;
class Subclasser;

class frmAppList : public QWidget, public ISubclassingSink {
    Q_OBJECT
public:
    ~frmAppList() override;

    // The loaded window of this thread, or nullptr.
    static frmAppList *Instance();
    // The loaded window; when there is none, a new one is made and its load steps run. Null when
    // the host destroyed it while it loaded.
    static QPointer<frmAppList> Load();

    AppList *appList() const { return m_AppList; }
    // True once the unload steps ran; the window is destroyed soon after.
    bool Unloaded() const { return m_unloaded; }
    // Shows the window; an activation when it was not the active page.
    void Show();

    void Before(bool &handled, QObject *window, QEvent *event) override;
    void After(QObject *window, QEvent *event) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAppList();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void OnFocusChanged(QWidget *old, QWidget *now);
    bool Holds(const QObject *o) const;

    AppList *m_AppList = nullptr;
    std::unique_ptr<Subclasser> m_Subclass;
    QMetaObject::Connection m_focusWatch;
    bool m_active = false;
    bool m_unloaded = false;
};
