/*
 * Makes or reuses the folder the demo host runs from, and opens the host on it. Make works in a
 * fixed order: the company database and its store port, the login, the registry values, then the
 * folders and icons. The order matters, because the login settles the product for the registry and
 * folders, and the icon names are read from the database. ApplyEnvironment and OpenHost then work
 * from the files Make left behind. Failures come back as false with a text.
 */
#include "DemoWorkspace.h"
#include "DemoData.h"
#include "DemoFrame.h"
#include "DemoLogin.h"
#include "IniText.h"
#include "StorePort.h"

#include "demohost/db/CompanyDb.h"
#include "demohost/db/SqlConnection.h"
#include "platform/db/Connection.h"
#include "platform/variant/Variant.h"
#include "shared/OrbaConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

namespace {

// cleanPath folds doubled separators and drops a trailing one: "/w/" and "host.db" give
// "/w/host.db".
QString joined(const QString &dir, const QString &name)
{
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Empty when the product has no entry in the edition table; writeRegistry then leaves that key
// out.
QString editionRegKey(const QString &product)
{
    for (const auto &edition : Orba::TradeEditionSubKeys)
        if (product.compare(edition.productCode, Qt::CaseInsensitive) == 0)
            return Orba::VendorRegRoot + Orba::TradeLineRegKey + QLatin1Char('\\') + QLatin1String(edition.subKey);
    return {};
}

// Icon base names the main-form tables use, and the host pages' own icons.
QStringList iconNames(const QString &companyDb)
{
    // A few functions have no icon of their own, so the desktop shows its default one for them.
    static const QStringList withoutIcon = {QStringLiteral("Currency"), QStringLiteral("CashJournal"),
                                            QStringLiteral("IncomeStatement"), QStringLiteral("Member")};
    // These names come back even when the database cannot be opened or queried, so the page tabs
    // still get icons.
    QStringList names = {QStringLiteral("Tab_PendingRemind"), QStringLiteral("Tab_Warning"), QStringLiteral("Tab_Schedule")};
    SqlConnection conn(companyDb);
    if (!conn.open())
        return names;
    QSqlQuery q(conn.db());
    // The union drops exact duplicates between the two tables. Names that become equal only after
    // trimming can still repeat, which writeIcons absorbs by skipping files that exist.
    if (conn.run(q, QStringLiteral("select FOrbaIMG from t_MF_FuncElement union select FImage from t_MF_FuncInfo")))
        while (q.next())
            if (!q.value(0).toString().trimmed().isEmpty() && !withoutIcon.contains(q.value(0).toString().trimmed()))
                names.append(q.value(0).toString().trimmed());
    return names;
}

} // namespace

// The path is made absolute here, so a later change of the working directory does not move the
// workspace.
DemoWorkspace::DemoWorkspace(QString dir) : m_dir(QDir::cleanPath(QDir(dir).absolutePath())) {}

QString DemoWorkspace::DefaultDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return joined(base, QStringLiteral("orbadedizuv-demo"));
}

// Make compares the upper-cased argument with this list, so the codes have to stay in upper case.
QStringList DemoWorkspace::ProductCodes()
{
    return {QStringLiteral("PXA-01"), QStringLiteral("PXA-02"), QStringLiteral("PXA-03"), QStringLiteral("PXA-04"),
            QStringLiteral("PXB-01"), QStringLiteral("PXB-02"), QStringLiteral("PXB-03"), QStringLiteral("PXB-04"),
            QStringLiteral("PXB-05"), QStringLiteral("PXC-01"), QStringLiteral("PXD-01"), QStringLiteral("PXE-02"),
            QStringLiteral("PXE-03"), QStringLiteral("PXE-04")};
}

QString DemoWorkspace::DefaultVersion(const QString &product)
{
    // PXD-01 from 12.1 is the advanced variant, which shows the icon subfolder at work.
    return product.compare(Orba::AdvancedProductCode, Qt::CaseInsensitive) == 0 ? QStringLiteral("12.1")
                                                                                 : QStringLiteral("8.0");
}

QString DemoWorkspace::companyDbPath() const { return joined(m_dir, QStringLiteral("company.db")); }
QString DemoWorkspace::hostDbPath() const { return joined(m_dir, QStringLiteral("host.db")); }
QString DemoWorkspace::registryPath() const { return joined(m_dir, QStringLiteral("registry.ini")); }
QString DemoWorkspace::loginPath() const { return joined(m_dir, QStringLiteral("login.ini")); }
QString DemoWorkspace::storePath() const { return joined(m_dir, QStringLiteral("store.ini")); }
// The separator is added after joined, which would strip it again.
QString DemoWorkspace::appPlatPath() const { return native(joined(m_dir, QStringLiteral("AppPlat")) + QLatin1Char('/')); }
QString DemoWorkspace::appServicePath() const { return joined(m_dir, QStringLiteral("AppPlat/AppService")); }
QString DemoWorkspace::installPath() const { return joined(m_dir, QStringLiteral("Install")); }

// The advanced product at 8.0 gets the plain installation folder, at 12.1 the subfolder below it.
QString DemoWorkspace::productFolder(const QString &product, const QString &version) const
{
    // The same rule the library applies to the PATH value: exact code, version from 12.1.
    if (product == Orba::AdvancedProductCode && Variant::Val(version) >= Orba::AdvancedFromVersion)
        return joined(installPath(), Orba::AdvancedVariantSubfolder);
    return installPath();
}

// Draws an icon for each name that has no file yet; existing files are kept, so a replaced icon
// survives the next run. The folder must exist already, or saving fails.
bool DemoWorkspace::writeIcons(const QString &folder) const
{
    int index = 0;
    for (const QString &name : iconNames(companyDbPath())) {
        const QString file = joined(folder, name + QStringLiteral(".ico"));
        if (QFileInfo::exists(file))
            continue;
        // The letter drawn is the first after any "Tab_" prefix: "Tab_Warning" gives "W". The
        // index advances only for icons that are really drawn.
        const QImage icon = QImage::fromData(DrawAppPicture(name.mid(name.startsWith(QLatin1String("Tab_")) ? 4 : 0, 1), index++, 32));
        if (!icon.save(file, "ICO"))
            return false;
    }
    return true;
}

// Makes every folder before the first icon is written. The report must not be null here, while
// error may be.
bool DemoWorkspace::makeFolders(const QString &product, const QString &version, QStringList *report, QString *error) const
{
    // The installation's own icon folder, and the advanced variant's when the product has one.
    QStringList iconFolders = {joined(installPath(), QStringLiteral("Graphics/MainForm"))};
    // For a product without the variant this is the same path as the first entry, and the check
    // below keeps it from being listed twice.
    const QString productIcons = joined(productFolder(product, version), QStringLiteral("Graphics/MainForm"));
    if (!iconFolders.contains(productIcons))
        iconFolders.append(productIcons);
    for (const QString &folder : QStringList{appServicePath()} + iconFolders) {
        // Looked up before mkpath, which also succeeds for a folder that is already there and so
        // cannot tell "reused" from "made".
        const bool existed = QFileInfo(folder).isDir();
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot make the folder ") + folder;
            return false;
        }
        report->append(QStringLiteral("%1 folder: %2").arg(existed ? QStringLiteral("reused") : QStringLiteral("made"), native(folder)));
    }
    for (const QString &folder : iconFolders) {
        if (!writeIcons(folder)) {
            if (error)
                *error = QStringLiteral("cannot write the icons into ") + folder;
            return false;
        }
    }
    return true;
}

// Writes the installation path under the product, edition and retail keys. isDebug goes back to 0
// here, so a value set by hand lasts only until the next rewrite.
bool DemoWorkspace::writeRegistry(const QString &product, QString *error) const
{
    IniText ini;
    ini.SetValue(Orba::ProductRegKey, Orba::RegValuePath, native(installPath()));
    ini.SetValue(Orba::ProductRegKey, Orba::RegValueIsDebug, QStringLiteral("0"));
    const QString edition = editionRegKey(product);
    if (!edition.isEmpty())
        ini.SetValue(edition, Orba::RegValuePath, native(installPath()));
    // The retail product (PXC-01) keeps its installation under a key of its own.
    ini.SetValue(Orba::RetailProductRegKey, Orba::RegValuePath, native(installPath()));
    if (!ini.Write(registryPath(), QStringLiteral("Registry values of the demo host (ORBA_REGISTRY).\n"
                                                  "Set isDebug=1 to list the test apps in the catalogue."))) {
        if (error)
            *error = QStringLiteral("cannot write ") + registryPath();
        return false;
    }
    return true;
}

namespace {

// Why a file that is there cannot be taken as the company database (empty when it can). Read only:
// a file of the user's is never changed by the look.
QString CompanyDbProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() == 0)
        return QStringLiteral("the file is empty");
    // The header's 16 bytes include the closing zero byte. The explicit length keeps it in the
    // comparison; without it the literal would end at 15 bytes and match no file.
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("the file is no SQLite database");
    file.close();
    // The address of the local file object keeps the connection name apart from those of other
    // calls running at the same time.
    const QString name = QStringLiteral("orba-demo-check-") + QString::number(reinterpret_cast<quintptr>(&file));
    QString problem;
    {
        // The database handle and the query live in this inner block so that both are gone before
        // removeDatabase; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // Looks only for the table's name in the schema; its columns and rows are not checked.
            if (!q.exec(QStringLiteral("select 1 from sqlite_master where type='table' and name='t_AP_Application'")))
                problem = q.lastError().text();
            else if (!q.next())
                problem = QStringLiteral("it has no host tables");
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Shared by storePort and makeCompanyDb, so that the record is read under the names it was written
// with.
const QString kStoreSection = QStringLiteral("Store");
const QString kStorePortName = QStringLiteral("Port");

// The port of the local store that a company database's catalogue names; 0 when it names none.
quint16 PortNamedBy(const QString &companyDb)
{
    SqlConnection conn(companyDb);
    if (!conn.open())
        return 0;
    QSqlQuery q(conn.db());
    if (!conn.run(q, QStringLiteral("select FDownloadURL from t_AP_Application where FDownloadURL like 'http://127.0.0.1:%'")))
        return 0;
    while (q.next()) {
        // An address with port 8123 and the path "/packages/a.zip" gives 8123. Rows with another
        // path or no explicit port are passed over, and the first match wins.
        const QUrl url(q.value(0).toString());
        if (url.path().startsWith(QLatin1String("/packages/")) && url.port() > 0)
            return quint16(url.port());
    }
    return 0;
}

} // namespace

// Gives 0 for a file that cannot be read, a value that is no number, and one beyond the port
// range: "8123" gives 8123, "70000" gives 0. Callers take 0 as "no port".
quint16 DemoWorkspace::storePort() const
{
    bool ok = false;
    const IniText ini = IniText::Read(storePath(), &ok);
    if (!ok)
        return 0;
    const uint port = ini.Value(kStoreSection, kStorePortName).toUInt(&ok);
    return ok && port <= 65535 ? quint16(port) : 0;
}

// Settles the port first, then makes or reuses the database, and writes the port record last. A
// new database needs the port when it is created, so the choice cannot wait.
bool DemoWorkspace::makeCompanyDb(QStringList *lines, QString *error) const
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The store's port belongs to the workspace for good: the recorded one, else the one its
    // catalogue names (a workspace from before the record), else the one a new workspace takes.
    const bool haveRecord = QFileInfo::exists(storePath());
    quint16 port = haveRecord ? storePort() : 0;
    // A record that is there but unusable stops the run. Choosing another port instead could leave
    // the record and the catalogue naming different ones.
    if (haveRecord && port == 0)
        return fail(QStringLiteral("%1 names no store port (Port=1..65535 under [Store]); mend it or use another folder")
                        .arg(native(storePath())));
    const bool haveDb = QFileInfo::exists(companyDbPath());
    if (haveDb) {
        // An existing file is checked before anything else uses it, and a file that fails is left
        // where it is.
        const QString problem = CompanyDbProblem(companyDbPath());
        if (!problem.isEmpty())
            return fail(QStringLiteral("%1 is no company database (%2); move it away or use another folder")
                            .arg(native(companyDbPath()), problem));
        if (port == 0)
            port = PortNamedBy(companyDbPath());
    }
    QString why;
    // Also true for an existing database whose catalogue names no store port; it then gets a newly
    // chosen one.
    const bool chosenNow = port == 0;
    if (chosenNow) {
        const std::optional<quint16> chosen = StorePort::ForNewWorkspace(&why);
        if (!chosen)
            return fail(why);
        port = *chosen;
    }

    if (haveDb) {
        lines->append(QStringLiteral("reused company database: ") + native(companyDbPath()));
    } else {
        if (!CreateCompanyDatabase(companyDbPath(), true, &why, port)) {
            // Reached only when there was no database before this call, so just the leftovers of
            // the failed attempt go. If they stayed, the next run would take them for an existing
            // database.
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(companyDbPath() + suffix);
            return fail(QStringLiteral("cannot make the company database: ") + why);
        }
        lines->append(QStringLiteral("made company database: ") + native(companyDbPath()));
    }

    QString line = QStringLiteral("store port: %1 (port %2").arg(native(storePath()), QString::number(port));
    const QString asked = qEnvironmentVariable(StorePort::kVariable).trimmed();
    // Tells the user that the variable had no effect: with 8123 kept and 9000 asked for, the line
    // names both. Nothing is added when they agree or when the port was chosen in this run.
    if (!chosenNow && !asked.isEmpty() && asked != QString::number(port))
        line += QStringLiteral("; %1=%2 is for a new workspace, this one keeps its port")
                    .arg(QLatin1String(StorePort::kVariable), asked);
    line += QLatin1Char(')');
    if (haveRecord) {
        lines->append(QStringLiteral("reused ") + line);
        return true;
    }
    // If this write fails the database stays, and the next run looks for the port in its
    // catalogue.
    IniText record;
    record.SetValue(kStoreSection, kStorePortName, QString::number(port));
    if (!record.Write(storePath(), QStringLiteral("The port of the demo's local store: the catalogue and desk items of "
                                                  "company.db name it.\n"
                                                  "Chosen when the workspace is made; for another port make a fresh "
                                                  "workspace with %1.")
                                       .arg(QLatin1String(StorePort::kVariable))))
        return fail(QStringLiteral("cannot write ") + native(storePath()));
    lines->append(QStringLiteral("made ") + line);
    return true;
}

// Can be run again on the same folder: parts that are there are reused, and the login and registry
// are rewritten only when missing or when the product changes. The report receives the lines
// gathered so far on failure too. Both pointers may be null.
bool DemoWorkspace::Make(const QString &productArg, QStringList *report, QString *error)
{
    QStringList lines;
    QString why;
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        if (report)
            *report = lines;
        return false;
    };
    if (!productArg.isEmpty() && !ProductCodes().contains(productArg.toUpper()))
        return failWith(QStringLiteral("unknown product code %1 (one of %2)").arg(productArg, ProductCodes().join(QStringLiteral(", "))));
    if (!QDir().mkpath(m_dir))
        return failWith(QStringLiteral("cannot make the folder ") + m_dir);

    if (!makeCompanyDb(&lines, &why))
        return failWith(why);

    bool haveLogin = QFileInfo::exists(loginPath());
    DemoLogin::Values login = haveLogin ? DemoLogin::FromIni(loginPath()).values() : DemoLogin::Values{};
    // The argument wins over the product in login.ini, and that over the default. A login file
    // without a product therefore counts as changed and is updated.
    const QString product = productArg.isEmpty() ? (login.productId.isEmpty() ? DefaultProduct() : login.productId) : productArg;
    const bool productChanged = haveLogin && product != login.productId;
    if (!haveLogin || productChanged) {
        // Switching from PXA-01 to PXB-02 takes the new product's default version and points the
        // login at this workspace's database again. The user, service account and session stay as
        // they were.
        login.productId = product;
        login.productVersion = DefaultVersion(product);
        if (login.clientUserId.isEmpty())
            login.clientUserId = DefaultUserId();
        login.connectString = QStringLiteral("Provider=SQLite;") +
                              Db::ConnectionStringPart(QStringLiteral("Data Source"), native(companyDbPath()));
        login.appPlatPath = appPlatPath();
        if (!DemoLogin(login).WriteIni(loginPath()))
            return failWith(QStringLiteral("cannot write ") + loginPath());
        lines.append(QStringLiteral("%1 login: %2 (product %3 %4, user %5)")
                         .arg(haveLogin ? QStringLiteral("updated") : QStringLiteral("made"), native(loginPath()),
                              login.productId, login.productVersion, login.clientUserId));
    } else {
        lines.append(QStringLiteral("reused login: %1 (product %2 %3, user %4)")
                         .arg(native(loginPath()), login.productId, login.productVersion, login.clientUserId));
    }

    const bool haveRegistry = QFileInfo::exists(registryPath());
    // Tied to the login's product change because the edition key depends on the product. A run
    // without a change keeps edits made by hand.
    if (!haveRegistry || productChanged) {
        if (!writeRegistry(login.productId, &why))
            return failWith(why);
        lines.append(QStringLiteral("%1 registry: %2").arg(haveRegistry ? QStringLiteral("updated") : QStringLiteral("made"), native(registryPath())));
    } else {
        lines.append(QStringLiteral("reused registry: ") + native(registryPath()));
    }

    if (!makeFolders(login.productId, login.productVersion, &lines, &why))
        return failWith(why);
    // The file is only named here, not made.
    lines.append(QStringLiteral("host records: ") + native(hostDbPath()));
    if (report)
        *report = lines;
    return true;
}

// Sets the variable for this process and the children it starts later. Call it before anything
// looks up the registry values, since an earlier reader will not have seen this path.
void DemoWorkspace::ApplyEnvironment() const
{
    qputenv("ORBA_REGISTRY", native(registryPath()).toLocal8Bit());
}

// Reads login.ini afresh and makes nothing itself. With no login file the values are empty, so the
// workspace's own company database is used with an empty user ID. The frame starts without a
// window.
std::shared_ptr<DemoFrame> DemoWorkspace::OpenHost() const
{
    auto login = std::make_shared<DemoLogin>(DemoLogin::FromIni(loginPath()));
    // The database named by the login, so that an edited login.ini is honoured.
    QString dbPath = Db::ConnectionStringValue(login->ConnectString(), QStringLiteral("Data Source"));
    if (dbPath.isEmpty())
        dbPath = companyDbPath();
    // Only the company database follows the login; the host's records stay in the workspace.
    auto data = std::make_shared<DemoData>(dbPath, hostDbPath(), login->ClientUserID());
    return DemoFrame::Create(login, data);
}
