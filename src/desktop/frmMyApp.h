#pragma once
// The desktop page window: holds the desktop control, picks the host's icon folder, forwards load,
// resize and unload to the control, registers itself with the host tab on activation, and turns the
// app-ID message into a refill of the app panes.
#include "host/ISubclassingSink.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class MyApp;
class QTimer;
class Subclasser;

class frmMyApp : public QWidget, public ISubclassingSink {
    Q_OBJECT
public:
    explicit frmMyApp(QWidget *parent = nullptr);
    ~frmMyApp() override;

    // This thread's loaded page window, or nullptr.
    static frmMyApp *Loaded();
    // The loaded window, loading one first when there is none. Errors of the load reach the caller,
    // and a window whose load failed is not kept.
    static frmMyApp *Load();

    // The unload steps; the window then goes with deleteLater.
    void Unload();
    bool IsUnloaded() const { return m_unloaded; }

    ::MyApp *Desktop() const { return m_MyApp; }
    QTimer *tmrCaptureMouse() const { return m_tmrCaptureMouse; }
    Subclasser *Subclass() const { return m_Subclass.get(); }

    void Before(bool &handled, QObject *window, QEvent *event) override;
    void After(QObject *window, QEvent *event) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void onFocusChanged(QWidget *old, QWidget *now);

    ::MyApp *m_MyApp = nullptr;
    QTimer *m_tmrCaptureMouse = nullptr;
    std::unique_ptr<Subclasser> m_Subclass;
    bool m_unloaded = false;
};
