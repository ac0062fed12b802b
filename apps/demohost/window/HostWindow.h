#pragma once
// The demo host in its own window: the frame whose central widget is the parent of the library's
// page windows, the host's four pages, the menu and toolbar commands, and the status bar where the
// host shows what was opened, the errors and the progress of its own installs.
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoLogin.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTextEdit;
class FuncView;
class FuncViewItem;
class FuncViewMenuItem;
class DemoWorkspace;
class StoreServer;
class clsAddApp;
class clsMyApp;

class HostWindow : public QMainWindow, public DemoFrameView {
    Q_OBJECT
public:
    // Opens the workspace's host objects and starts the local store; errors show in the window.
    HostWindow(const DemoWorkspace &workspace, QWidget *parent = nullptr);
    ~HostWindow() override;

    std::shared_ptr<DemoFrame> frame() const { return m_frame; }
    std::shared_ptr<HostTab> desktopPage() const;
    QWidget *deskArea() const { return m_deskArea; }
    FuncView *desktopView() const { return m_desktopView; }
    QTabWidget *pages() const { return m_pages; }
    StoreServer *store() const { return m_store.get(); }
    clsAddApp *addApp() const { return m_add.get(); }
    // The last line shown in the status bar, and the opened-things window's text.
    QString statusText() const;
    QString openedText() const;

    // The menu commands.
    void OpenAppStore();
    void OpenMyApps();
    void ShowDownloads();
    // Closes the library's page window on top of the frame, as the product closes the tab that holds it.
    void ClosePage();
    void RefreshDefaultApps();
    void RefreshIntegratedApps();
    void SwitchProduct(const QString &product);
    // "卸载应用" on an app item of the "Desktop" page.
    void UninstallApp(FuncViewItem *item);

    // DemoFrameView.
    void ShowOpened(const QString &text) override;
    void ShowError(const QString &line) override;
    void ShowRefresh(const QString &page, int count) override;

private:
    void buildPages();
    void buildCommands();
    void startInstaller();
    void onDownRate(qint32 size, qint32 down, qint32 speed);
    void onCompleted(bool &ok, QString &message, QString &appId, bool &trash);
    void showStatus(const QString &text);
    bool signIn(DemoLogin::Values &values);
    void ensureDatabase();

    QString m_workspaceDir;
    std::shared_ptr<DemoFrame> m_frame;
    std::unique_ptr<StoreServer> m_store;
    std::unique_ptr<clsAddApp> m_add;
    std::unique_ptr<clsMyApp> m_myApp;
    QWidget *m_deskArea = nullptr;
    QTabWidget *m_pages = nullptr;
    FuncView *m_desktopView = nullptr;
    QMap<QString, QLabel *> m_refreshLabels;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPointer<QTextEdit> m_opened;
    int m_pendingInstalls = 0;
};
