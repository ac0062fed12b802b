/*
 * Puts the host objects, the tabbed pages, the local store and the installer together in one main
 * window, and sends the outcome of each command to its status bar. The constructor sets the order:
 * frame and login first, then the desk area and status widgets, the pages and commands, the store,
 * and the installer last. Commands act on m_frame and m_add; installer signals and the
 * DemoFrameView calls come back as status lines, progress and refresh counts. The shared App()
 * object holds the current page and the database connection, so the destructor detaches this
 * window from what may outlive it.
 */
#include "HostWindow.h"
#include "demohost/InstallCommands.h"
#include "demohost/demo/DemoData.h"
#include "demohost/demo/DemoDesktop.h"
#include "demohost/demo/DemoLogin.h"
#include "demohost/demo/DemoWorkspace.h"

#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "download/CDLTasks.h"
#include "download/frmDLView.h"
#include "host/FuncViewInterfaces.h"
#include "install/clsAddApp.h"
#include "platform/error/OrbaError.h"
#include "platform/funcview/FuncView.h"
#include "platform/picture/SongFont.h"
#include "platform/subclass/AppIdMessage.h"
#include "shared/CDB.h"
#include "shared/modFunction.h"
#include "shared/modGlobal.h"
#include "store/StoreServer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const QString kDesktop = QStringLiteral("Desktop");
const QString kUninstallKey = QStringLiteral("Uninstall");

// Captions of the host's pages; their names stay the keys the library asks for.
QString PageCaption(const QString &name)
{
    if (name == QLatin1String("Desktop"))
        return QStringLiteral("桌面");
    if (name == QLatin1String("BaseInfo"))
        return QStringLiteral("基础资料");
    if (name == QLatin1String("SeqBook"))
        return QStringLiteral("序时簿");
    // Fallback for a name that matches none of the three above, so an unknown page is captioned as
    // a report instead of being left blank.
    return QStringLiteral("报表");
}

QString RefreshText(const QString &name, int count)
{
    return QStringLiteral("%1（%2）　刷新次数：%3").arg(PageCaption(name), name).arg(count);
}

// A session the demo's store would give: random, never written to a file.
QString NewSession()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    // Each half is padded to 16 hex digits, so the session is 32 characters long whatever the
    // draw: 0x2a becomes 000000000000002a. Without the padding, leading zeros would be lost and
    // the length would vary.
    return QString::number(a, 16).rightJustified(16, QLatin1Char('0'))
        + QString::number(b, 16).rightJustified(16, QLatin1Char('0'));
}

} // namespace

HostWindow::HostWindow(const DemoWorkspace &workspace, QWidget *parent)
    : QMainWindow(parent), m_workspaceDir(workspace.dir())
{
    setObjectName(QStringLiteral("HostWindow"));
    setFont(SongFont(10.5));
    m_frame = workspace.OpenHost();
    const std::shared_ptr<HostLogin> login = m_frame->Login();
    setWindowTitle(QStringLiteral("%1 %2 — 演示主程序").arg(login->ProductID(), login->ProductVersion()));

    m_deskArea = new QWidget(this);
    m_deskArea->setObjectName(QStringLiteral("DeskArea"));
    setCentralWidget(m_deskArea);
    // The frame gets the desk area, not the main window, as its window, so library pages opened in
    // it cover the tabs but leave the menu, toolbar and status bar free.
    m_frame->setWindow(m_deskArea);
    m_frame->setView(this);
    // Only a DemoLogin takes the sign-in callback; with another HostLogin the cast gives null and
    // signIn is not hooked up.
    if (auto demoLogin = std::dynamic_pointer_cast<DemoLogin>(login))
        demoLogin->setSignIn([this](DemoLogin::Values &values) { return signIn(values); });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(m_status, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("InstallProgress"));
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);

    // Needs m_frame and m_deskArea, both set above. The pages come from the frame and are laid out
    // inside the desk area.
    buildPages();
    buildCommands();
    resize(1040, 720);

    // The library's failures on the host's pages are reported to the "Desktop" page until a page opens.
    App().objTab = desktopPage();
    App().DataBaseType = login->DataBaseType();
    // Without its store the window still opens: the user keeps the host's pages and is told, in the
    // status bar and the log, which port is held and what to do.
    QString problem;
    m_store = StartDemoStore(m_workspaceDir, *login, workspace.storePort(), &problem);
    if (!m_store) {
        std::fprintf(stderr, "orba-host: %s\n", problem.toLocal8Bit().constData());
        // The window speaks the host's language; the log's text, with what to do, stays in the details.
        const QString said = QStringLiteral("本地商店无法启动（端口 %1）：应用的下载和详细信息页暂不可用")
                                 .arg(workspace.storePort());
        ShowError(said);
        // Has to follow ShowError, because showStatus clears the tooltip each time it sets a new
        // text.
        m_status->setToolTip(problem);
        // What to do is longer than a status line: a box over the window once it shows, not blocking it.
        QTimer::singleShot(0, this, [this, problem, said] {
            // On the heap because open() returns at once and the box outlives this lambda;
            // WA_DeleteOnClose frees it. With the window as the timer's context, the lambda is
            // dropped if the window is destroyed first.
            auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), said + QStringLiteral("。"),
                                        QMessageBox::Ok, this);
            box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
            box->setInformativeText(problem);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    } else {
        showStatus(QStringLiteral("本地商店：") + m_store->BaseUrl());
    }
    // The online service is the same local store, wherever it listens.
    if (m_store && qEnvironmentVariableIsEmpty("ORBA_SERVICE_DOMAIN"))
        qputenv("ORBA_SERVICE_DOMAIN", m_store->BaseUrl().toUtf8());
    startInstaller();
}

// Runs while the child widgets still exist. The frame is shared and may live on, so it must lose
// its pointer to this view; the desktop pane is unparented so that QWidget's destructor does not
// delete it along with the tabs; and the shared current page is cleared only if it belongs to this
// frame, leaving another frame's page alone.
HostWindow::~HostWindow()
{
    if (frmDLView *view = CDLTasks::View())
        delete view;
    FuncView::UnregisterDropTarget(m_desktopView);
    if (m_add)
        m_add->ReleaseAddApp();
    m_frame->setView(nullptr);
    // The pane belongs to the frame's desktop, not to this window.
    if (m_desktopView)
        m_desktopView->setParent(nullptr);
    if (App().objTab && App().objTab->Frame() == m_frame)
        App().objTab.reset();
}

std::shared_ptr<HostTab> HostWindow::desktopPage() const { return m_frame->Page(kDesktop); }

// Makes one tab for each page name of the frame and keeps its counter label under that name for
// ShowRefresh. Only the desktop page takes in the frame's item pane; the menu, drop and open
// handlers after the loop are wired to that pane.
void HostWindow::buildPages()
{
    auto *layout = new QVBoxLayout(m_deskArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(m_deskArea);
    m_pages->setObjectName(QStringLiteral("HostPages"));
    layout->addWidget(m_pages);

    for (const QString &name : DemoFrame::PageNames()) {
        // Created without a parent; addTab at the end of the loop hands it to the tab widget,
        // which then owns it.
        auto *page = new QWidget;
        page->setObjectName(name);
        auto *pageLayout = new QVBoxLayout(page);
        auto *label = new QLabel(RefreshText(name, 0), page);
        label->setObjectName(name + QStringLiteral("Refreshes"));
        pageLayout->addWidget(label);
        m_refreshLabels.insert(name, label);
        if (name == kDesktop && m_frame->desktop()) {
            // An unchecked cast: Panel() must return a FuncView here. The pane is borrowed from
            // the frame's desktop, and the destructor undoes the reparenting.
            m_desktopView = static_cast<FuncView *>(m_frame->desktop()->Panel());
            m_desktopView->setObjectName(QStringLiteral("DesktopItems"));
            m_desktopView->setParent(page);
            pageLayout->addWidget(m_desktopView, 1);
        } else {
            pageLayout->addStretch(1);
        }
        m_pages->addTab(page, PageCaption(name));
    }
    if (!m_desktopView)
        return;

    // The desktop's items dragged here become desk items of the user.
    std::shared_ptr<DemoData> data = m_frame->DemoDataService();
    // The handler holds its own shared pointer to the data service instead of going through the
    // window. With no service it returns false, so the drop is not reported as taken.
    FuncView::RegisterDropTarget(m_desktopView, [data](FuncViewItem *item) { return data && data->AddDeskItem(item); });

    FuncViewMenuItem *entry = m_desktopView->Menu().Add(kUninstallKey);
    entry->SetCaption(QStringLiteral("卸载应用"));
    // Runs at each popup because the answer depends on the selected item. With nothing selected,
    // or an item whose FID is empty, the entry is greyed out; UninstallApp repeats both checks for
    // its other callers.
    connect(m_desktopView, &FuncView::MenuPopup, this, [this, entry](int) {
        FuncViewItem *item = m_desktopView->Items().SelectedItem();
        entry->SetEnabled(item && !item->Info().Value(QStringLiteral("FID")).toString().isEmpty());
    });
    // The signal carries the chosen entry, so its key is compared before anything is uninstalled;
    // otherwise another entry added to this menu would uninstall too.
    connect(m_desktopView, &FuncView::MenuCommand, this, [this](int, FuncViewMenuItem *chosen) {
        if (chosen && chosen->Key() == kUninstallKey)
            UninstallApp(m_desktopView->Items().SelectedItem());
    });
    connect(m_desktopView, &FuncView::ItemAction, this, [this](int, FuncViewItem *item, qint32 action) {
        // Only action 0 opens the item; other action codes are ignored here.
        if (action == 0 && item)
            desktopPage()->OpenItem(item, 0);
    });
}

void HostWindow::buildCommands()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("应用(&A)"));
    QToolBar *bar = addToolBar(QStringLiteral("应用"));
    bar->setObjectName(QStringLiteral("HostToolBar"));
    // Adds one action to both menu and toolbar, so the two stay in step. The inner slot copies fn,
    // since it runs long after this helper has gone out of scope.
    auto command = [&](const QString &key, const QString &caption, void (HostWindow::*fn)()) {
        QAction *action = new QAction(caption, this);
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        menu->addAction(action);
        bar->addAction(action);
        return action;
    };
    command(QStringLiteral("actAppStore"), QStringLiteral("应用商店"), &HostWindow::OpenAppStore);
    command(QStringLiteral("actMyApps"), QStringLiteral("我的应用"), &HostWindow::OpenMyApps);
    command(QStringLiteral("actDownloads"), QStringLiteral("下载列表"), &HostWindow::ShowDownloads);
    command(QStringLiteral("actClosePage"), QStringLiteral("关闭页面"), &HostWindow::ClosePage);
    menu->addSeparator();
    bar->addSeparator();
    command(QStringLiteral("actRefreshDefault"), QStringLiteral("刷新默认应用"), &HostWindow::RefreshDefaultApps);
    command(QStringLiteral("actRefreshIntegrated"), QStringLiteral("刷新集成应用"), &HostWindow::RefreshIntegratedApps);
    menu->addSeparator();

    QMenu *products = menu->addMenu(QStringLiteral("切换产品"));
    products->setObjectName(QStringLiteral("menuProducts"));
    const QString current = m_frame->Login()->ProductID();
    for (const QString &code : DemoWorkspace::ProductCodes()) {
        QAction *action = products->addAction(code);
        action->setCheckable(true);
        action->setChecked(code == current);
        connect(action, &QAction::triggered, this, [this, code] { SwitchProduct(code); });
    }
    menu->addSeparator();
    QAction *login = menu->addAction(QStringLiteral("登录"));
    login->setObjectName(QStringLiteral("actSignIn"));
    connect(login, &QAction::triggered, this, [this] {
        QVariant result;
        m_frame->Login()->ShowLogin(result);
    });
    QAction *quit = menu->addAction(QStringLiteral("退出"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

// The signals are connected before the frame and patch folder are set. If that setup fails, the
// error is raised on the desktop page and m_add still exists, which the download and refresh
// commands rely on since they use it without a check.
void HostWindow::startInstaller()
{
    m_add = std::make_unique<clsAddApp>();
    connect(m_add.get(), &clsAddApp::DownRate, this,
            [this](qint32 size, qint32 down, qint32 speed) { onDownRate(size, down, speed); }, Qt::DirectConnection);
    // Must be a direct connection: the arguments are references, and onCompleted writes trash back
    // to the emitter, which can read it only if the slot has run before the emit returns.
    connect(m_add.get(), &clsAddApp::Completed, this,
            [this](bool &ok, QString &message, QString &appId, bool &trash) { onCompleted(ok, message, appId, trash); },
            Qt::DirectConnection);
    const StepResult r = Trap([&] {
        m_add->SetPlatFrame(m_frame);
        m_add->SetPatchDir(m_frame->Login()->AppPlatPath());
    });
    if (r.failed())
        desktopPage()->FireRaiseError(r.number, QStringLiteral("HostWindow.startInstaller"), r.description);
}

void HostWindow::OpenAppStore()
{
    // A local object that lasts just for this call, unlike m_myApp, which is created on first use
    // and then reused.
    clsAppList list;
    list.CreateTab(desktopPage());
}

void HostWindow::OpenMyApps()
{
    if (!m_myApp)
        m_myApp = std::make_unique<clsMyApp>();
    m_myApp->CreateTab(desktopPage());
}

void HostWindow::ShowDownloads() { m_add->DLs()->ShowDownload(nullptr); }

// Closes at most one page per call. The cast skips the layout, which is also a child of the desk
// area, and the host's own tabs and hidden pages are passed over. With the children layout, tabs,
// A, and B hidden, it is A that closes.
void HostWindow::ClosePage()
{
    // The pages are children of the frame window above the host's own pages; the last child is on top.
    const QObjectList children = m_deskArea->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *page = qobject_cast<QWidget *>(*it);
        if (page && page != m_pages && page->isVisible()) {
            page->close();
            return;
        }
    }
    showStatus(QStringLiteral("没有打开的页面"));
}

// The count is read after the cleanup and the refresh, so it is what the download list holds at
// that point. onCompleted counts it down: from 3, the progress bar is hidden at the third
// completion.
void HostWindow::RefreshDefaultApps()
{
    m_add->DLs()->RemoveRrash();
    m_add->RefreshDefaultApp();
    m_pendingInstalls = m_add->DLs()->Count();
    showStatus(m_pendingInstalls ? QStringLiteral("刷新默认应用：%1 个下载").arg(m_pendingInstalls)
                                 : QStringLiteral("刷新默认应用：无需下载"));
}

void HostWindow::RefreshIntegratedApps()
{
    m_add->DLs()->RemoveRrash();
    m_add->RefreshIOrbaApp();
    m_pendingInstalls = m_add->DLs()->Count();
    showStatus(m_pendingInstalls ? QStringLiteral("刷新集成应用：%1 个下载").arg(m_pendingInstalls)
                                 : QStringLiteral("刷新集成应用：无需下载"));
}

void HostWindow::onDownRate(qint32 size, qint32 down, qint32 speed)
{
    m_progress->show();
    // An unknown size gives the bar a range of 0 to 0, which Qt draws as a busy indicator. With
    // size 2000 and down 500 it shows 25%.
    m_progress->setMaximum(size > 0 ? size : 0);
    m_progress->setValue(size > 0 ? down : 0);
    // arg() replaces only %1, the formatted speed; %p stays in the text for the progress bar to
    // fill with the percentage.
    m_progress->setFormat(QStringLiteral("%1/s %p%").arg(CDLTasks::FormatSize(speed)));
}

void HostWindow::onCompleted(bool &ok, QString &message, QString &appId, bool &trash)
{
    // Set for failed installs as well as successful ones, so the emitter gets the same answer in
    // both cases.
    trash = true;
    showStatus(ok ? QStringLiteral("已安装 ") + appId : QStringLiteral("安装失败 %1：%2").arg(appId, message));
    // The guard keeps the counter from going negative when a download completes that no refresh
    // command counted; in that case it stays at 0 and the bar is hidden at once.
    if (m_pendingInstalls > 0)
        --m_pendingInstalls;
    if (m_pendingInstalls == 0)
        m_progress->hide();
}

// Restarts the program on another product instead of changing this window. Choosing the current
// product does nothing.
void HostWindow::SwitchProduct(const QString &product)
{
    if (product == m_frame->Login()->ProductID())
        return;
    const QStringList args{QStringLiteral("--demo"), QStringLiteral("--dir"), m_workspaceDir, QStringLiteral("--product"), product};
    // The new host listens on the workspace's port: this one lets go of it first.
    const bool hadStore = m_store != nullptr;
    // Read before the reset, which destroys the store. If the new process cannot start, the same
    // port is used to bring the store back, but only if there was one before.
    const quint16 port = hadStore ? quint16(m_store->Port()) : 0;
    m_store.reset();
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), args)) {
        QString problem;
        if (hadStore)
            m_store = StartDemoStore(m_workspaceDir, *m_frame->Login(), port, &problem);
        ShowError(QStringLiteral("orba-host: could not restart on ") + product);
        return;
    }
    close();
}

void HostWindow::ensureDatabase()
{
    // The library's queries run on the shared database object, which the first page opens.
    if (App().oDB)
        return;
    App().oDB = std::make_shared<CDB>();
    App().oDB->SetTabInfo(desktopPage());
    App().oDB->OpenConn(m_frame->Login()->ConnectString());
}

void HostWindow::UninstallApp(FuncViewItem *item)
{
    if (!item)
        return;
    // Id and caption are copied before the delete, as the messages and the status line below need
    // them and the item is not touched again afterwards.
    const QString appId = item->Info().Value(QStringLiteral("FID")).toString();
    if (appId.isEmpty())
        return;
    const QString caption = item->Caption();
    if (!App().objTab)
        App().objTab = desktopPage();
    // Opening the database and deleting share one trap, so a failure in either is raised on the
    // desktop page and returns before any open page is told of an uninstall.
    const StepResult r = Trap([&] {
        ensureDatabase();
        DeleteUserApp(item);
    });
    if (r.failed()) {
        desktopPage()->FireRaiseError(r.number, QStringLiteral("HostWindow.UninstallApp"), r.description);
        return;
    }
    // The open pages hear of it; the item itself goes with the page's reload.
    if (frmAppList *list = frmAppList::Instance())
        SendAppIdMessage(list, appId);
    if (frmMyApp *desk = frmMyApp::Loaded())
        SendAppIdMessage(desk, appId);
    desktopPage()->FireRefresh(true);
    showStatus(QStringLiteral("已卸载 %1（%2）").arg(caption, appId));
}

QString HostWindow::statusText() const { return m_status->text(); }

// m_opened is a QPointer and the window deletes itself on close, so this gives an empty string
// once the user has closed it.
QString HostWindow::openedText() const { return m_opened ? m_opened->toPlainText() : QString(); }

void HostWindow::showStatus(const QString &text)
{
    m_status->setText(text);
    // Drops the details of an earlier message, which would otherwise stay as the tooltip of an
    // unrelated text.
    m_status->setToolTip(QString());
}

void HostWindow::ShowOpened(const QString &text)
{
    showStatus(text);
    if (!m_opened) {
        // No parent, so it is a separate top-level window; the destroyed connection below closes
        // it along with the host. Lines add up while it is open, and after a close the next call
        // starts again with an empty one.
        m_opened = new QTextEdit;
        m_opened->setObjectName(QStringLiteral("OpenedWindow"));
        m_opened->setAttribute(Qt::WA_DeleteOnClose);
        m_opened->setReadOnly(true);
        m_opened->setWindowTitle(QStringLiteral("已打开"));
        m_opened->resize(560, 200);
        connect(this, &QObject::destroyed, m_opened.data(), &QWidget::close);
    }
    m_opened->append(text);
    m_opened->show();
}

void HostWindow::ShowError(const QString &line)
{
    // The standard error stream is the log; the host objects wrote it already.
    showStatus(line);
    m_status->setStyleSheet(QStringLiteral("color: #b00000"));
}

void HostWindow::ShowRefresh(const QString &page, int count)
{
    // A page name without a label gives null from the map and is ignored.
    if (QLabel *label = m_refreshLabels.value(page))
        label->setText(RefreshText(page, count));
}

// Blocks until the dialog ends. Cancel returns false and leaves values as they came in; on success
// the account is stored trimmed with a fresh session.
bool HostWindow::signIn(DemoLogin::Values &values)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SignInDialog"));
    dialog.setWindowTitle(QStringLiteral("登录"));
    auto *form = new QFormLayout(&dialog);
    auto *account = new QLineEdit(values.serviceAccount, &dialog);
    account->setObjectName(QStringLiteral("SignInAccount"));
    auto *password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("SignInPassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("账号"), account);
    form->addRow(QStringLiteral("密码"), password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("登录"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    // An account of spaces alone keeps the button disabled, while the password is not trimmed, so
    // a single space counts. Capturing by reference works because the dialog ends inside this
    // function.
    auto okEnabled = [&] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!account->text().trimmed().isEmpty() && !password->text().isEmpty());
    };
    connect(account, &QLineEdit::textChanged, &dialog, okEnabled);
    connect(password, &QLineEdit::textChanged, &dialog, okEnabled);
    // Called once by hand, as textChanged does not fire for the prefilled account; the password
    // starts empty, so the button starts disabled.
    okEnabled();
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The password is only checked for presence and is kept nowhere.
    values.serviceAccount = account->text().trimmed();
    values.serviceSession = NewSession();
    showStatus(QStringLiteral("已登录：") + values.serviceAccount);
    return true;
}
