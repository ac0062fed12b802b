// The demo host's install commands: the installation class on the demo workspace, with the local
// store serving real RAR packages of the seed's apps from the same process.
#include "InstallCommands.h"
#include "demohost/demo/AppConfig.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoWorkspace.h"
#include "demohost/demo/StorePort.h"
#include "download/CDLTasks.h"
#include "host/HostLogin.h"
#include "install/clsAddApp.h"
#include "platform/msgbox/MsgBox.h"
#include "rarpack/RarWriter.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "store/StoreServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

void line(FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// A small app package: its config.xml at the top, a main file and a readme.
std::vector<rarpack::Entry> PackageOf(const QString &id, const QString &caption, const QString &mainFile)
{
    const QString entry = QStringLiteral("bin/") + (mainFile.isEmpty() ? QStringLiteral("app.exe") : mainFile);
    const QByteArray config = AppConfig{id, caption, QStringLiteral("1.0"), entry}.ToXml();
    auto file = [](const QString &name, const QByteArray &data) {
        rarpack::Entry e;
        e.name = name.toStdString();
        e.data = data.toStdString();
        return e;
    };
    rarpack::Entry bin;
    bin.type = rarpack::Entry::Type::Folder;
    bin.name = "bin";
    return {file(QStringLiteral("config.xml"), config), bin,
            file(entry, QByteArray("demo app ") + id.toUtf8() + QByteArray(4096, '.')),
            file(QStringLiteral("说明.txt"), (caption + QStringLiteral("：演示应用")).toUtf8())};
}

struct CatalogueApp {
    QString id, caption, openParam, url;
};

QList<CatalogueApp> ReadCatalogue(CDB &db)
{
    QList<CatalogueApp> apps;
    RecordsetPtr rs;
    if (!db.QueryForRead(QStringLiteral("select FID,FCaption,FOpenParam,FDownloadURL from t_AP_Application"), rs)
        || !rs)
        return apps;
    for (; !rs->Eof(); rs->MoveNext())
        apps.push_back({rs->Fields(QStringLiteral("FID")).toString(), rs->Fields(QStringLiteral("FCaption")).toString(),
                        rs->Fields(QStringLiteral("FOpenParam")).toString(),
                        rs->Fields(QStringLiteral("FDownloadURL")).toString()});
    rs->Close();
    return apps;
}

// The archive's file name in the store: the last segment of the app's address on the local store.
QString PackageFileName(const CatalogueApp &app)
{
    const QUrl url(app.url);
    if (url.host() != QLatin1String("127.0.0.1") || !url.path().startsWith(QLatin1String("/packages/")))
        return QString();
    const QString name = url.path().mid(QStringLiteral("/packages/").size());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive))
        return QString();
    return name;
}

// Writes the packages that are not there yet.
void MakePackages(const QList<CatalogueApp> &apps, const QString &folder)
{
    QDir().mkpath(folder);
    for (const CatalogueApp &app : apps) {
        const QString name = PackageFileName(app);
        if (name.isEmpty() || QFileInfo::exists(folder + QLatin1Char('/') + name))
            continue;
        rarpack::PackToFile((folder + QLatin1Char('/') + name).toStdString(),
                            PackageOf(app.id, app.caption, app.openParam));
    }
}

QString ProgressText(qint32 size, qint32 down, qint32 speed)
{
    return QStringLiteral("  downloading %1 of %2, %3/s")
        .arg(CDLTasks::FormatSize(down), CDLTasks::FormatSize(size), CDLTasks::FormatSize(speed));
}

int Usage()
{
    line(stderr,
         QStringLiteral("usage: orba-host --demo [--dir DIR] add APPID | refresh-default | refresh-integrated"));
    return 2;
}

} // namespace

namespace {

// What the command line asks for: "add APPID", "refresh-default" or "refresh-integrated".
struct InstallArgs {
    QString command;
    QString appId;
    bool isAdd = false;
};

std::optional<InstallArgs> ParseArguments(const QStringList &args)
{
    InstallArgs parsed;
    parsed.command = args.value(0);
    parsed.isAdd = parsed.command == QLatin1String("add");
    const bool refresh = parsed.command == QLatin1String("refresh-default")
        || parsed.command == QLatin1String("refresh-integrated");
    if (!(parsed.isAdd && args.size() == 2) && !(refresh && args.size() == 1))
        return std::nullopt;
    parsed.appId = args.value(1);
    return parsed;
}

// Writes the seed's packages and starts the local store on them, on the workspace's own port. Null
// (with what to tell the user in *problem) when it cannot; nothing in the workspace is changed then.
std::unique_ptr<StoreServer> StartStore(const QString &workspaceDir, HostLogin &login, quint16 port,
                                        QString *problem)
{
    if (port == 0) {
        *problem = QStringLiteral("the workspace records no port for its local store (store.ini)");
        return nullptr;
    }
    CDB db;
    if (!db.OpenConn(login.ConnectString())) {
        *problem = QStringLiteral("cannot open the company database: ") + db.LastErrMsg();
        return nullptr;
    }
    const QList<CatalogueApp> apps = ReadCatalogue(db);
    db.CloseConn();
    const QString packages = QDir(workspaceDir).filePath(QStringLiteral("StorePackages"));
    MakePackages(apps, packages);

    auto store = std::make_unique<StoreServer>(packages);
    if (store->Start(QStringLiteral("127.0.0.1"), port) < 0) {
        *problem = StorePort::CannotListenText(port, StorePort::TrialListen(port));
        return nullptr;
    }
    line(stdout,
         QStringLiteral("local store: ") + store->BaseUrl() + QStringLiteral(" serving ")
             + QDir::toNativeSeparators(packages));
    return store;
}

// Headless: a box the library shows is printed and answered with its first button.
int AnswerBox(const MsgBox::Request &box)
{
    line(stdout,
         QStringLiteral("[") + (box.title.isEmpty() ? MsgBox::DefaultTitle : box.title) + QStringLiteral("] ")
             + QString(box.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    switch (box.buttons()) {
    case MsgBox::OKOnly:
    case MsgBox::OKCancel:
        return int(MsgBox::OK);
    case MsgBox::AbortRetryIgnore:
        return int(MsgBox::Abort);
    case MsgBox::YesNo:
    case MsgBox::YesNoCancel:
        return int(MsgBox::Yes);
    default:
        return int(MsgBox::Retry);
    }
}

// Runs the command on the installation class and waits until every task it queued has reported.
int RunInstall(const InstallArgs &args, const std::shared_ptr<DemoFrame> &frame, HostLogin &login)
{
    int succeeded = 0;
    int failed = 0;
    int started = 0;
    bool progressShown = false;
    QEventLoop waiting;
    clsAddApp add;
    QObject::connect(
        &add, &clsAddApp::DownRate, &add,
        [&](qint32 size, qint32 down, qint32 speed) {
            std::fprintf(stdout, "\r%-60s", ProgressText(size, down, speed).toLocal8Bit().constData());
            std::fflush(stdout);
            progressShown = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        &add, &clsAddApp::Completed, &add,
        [&](bool &ok, QString &message, QString &appId, bool &trash) {
            if (progressShown)
                std::fprintf(stdout, "\n");
            progressShown = false;
            line(stdout,
                 QStringLiteral("Completed: ") + appId
                     + (ok ? QStringLiteral(" installed") : QStringLiteral(" failed: ") + message));
            (ok ? succeeded : failed) += 1;
            trash = true;
            if (succeeded + failed >= started)
                waiting.quit();
        },
        Qt::DirectConnection);

    try {
        add.SetPlatFrame(frame);
        add.SetPatchDir(login.AppPlatPath());
    } catch (const std::exception &e) {
        line(stderr, QStringLiteral("orba-host: set-up failed: ") + QString::fromLocal8Bit(e.what()));
        return 1;
    }

    if (args.isAdd) {
        QString id = args.appId;
        add.AddHXApp(id, false, false);
    } else if (args.command == QLatin1String("refresh-default")) {
        add.RefreshDefaultApp();
    } else {
        add.RefreshIOrbaApp();
    }

    // Every task the command queued reports once; the reports come from the queue's timer.
    started = add.DLs()->Count();
    if (succeeded + failed < started) {
        QTimer::singleShot(std::chrono::minutes(30), &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    if (succeeded + failed < started)
        line(stderr, QStringLiteral("orba-host: gave up waiting for the downloads"));
    add.ReleaseAddApp();

    if (args.isAdd && started == 0 && failed == 0) {
        line(stderr,
             QStringLiteral("orba-host: no install started for ") + args.appId
                 + QStringLiteral(" (unknown app or no download address)"));
        return 1;
    }
    line(stdout,
         QStringLiteral("%1 install(s) started, %2 succeeded, %3 failed").arg(started).arg(succeeded).arg(failed));
    return failed == 0 && succeeded == started ? 0 : 1;
}

} // namespace

int RunInstallCommand(const QString &workspaceDir, const QStringList &args)
{
    const std::optional<InstallArgs> parsed = ParseArguments(args);
    if (!parsed)
        return Usage();

    DemoWorkspace workspace(workspaceDir);
    workspace.ApplyEnvironment();
    const std::shared_ptr<DemoFrame> frame = workspace.OpenHost();
    const std::shared_ptr<HostLogin> login = frame->Login();
    QString problem;
    const std::unique_ptr<StoreServer> store = StartStore(workspace.dir(), *login, workspace.storePort(), &problem);
    if (!store) {
        // No install can run without the store: the command fails before it starts one.
        line(stderr, QStringLiteral("orba-host: ") + problem);
        return 1;
    }

    // The host has its desktop page open: failures of the database object are reported there.
    App().objTab = frame->Page(QStringLiteral("Desktop"));
    App().DataBaseType = login->DataBaseType();
    struct RestoreBoxes {
        MsgBox::Handler previous;
        ~RestoreBoxes() { MsgBox::SetHandler(previous); }
    } restoreBoxes{MsgBox::SetHandler(&AnswerBox)};

    const int code = RunInstall(*parsed, frame, *login);
    App().objTab.reset();
    return code;
}

std::unique_ptr<StoreServer> StartDemoStore(const QString &workspaceDir, HostLogin &login, quint16 port,
                                            QString *problem)
{
    return StartStore(workspaceDir, login, port, problem);
}
