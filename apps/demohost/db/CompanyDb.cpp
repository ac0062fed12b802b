#include "CompanyDb.h"
#include "DemoStore.h"
#include "SqlConnection.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

static void initHostDbResources()
{
    // The resources live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(hostdb);
}

namespace {

QString readResource(const QString &name)
{
    initHostDbResources();
    QFile f(QStringLiteral(":/hostdb/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool runScript(const SqlConnection &conn, const QString &script, QString *error)
{
    for (const QString &statement : SplitSqlScript(script))
        if (!conn.exec(statement, {}, error))
            return false;
    return true;
}

// Addresses and pictures of the seeded apps: filled in here so the store's address has one home.
bool completeSeededApps(const SqlConnection &conn, quint16 port, QString *error)
{
    QSqlQuery list(conn.db());
    if (!conn.run(list, QStringLiteral("select FID, FName from t_AP_Application order by FID"), {}, error))
        return false;
    QList<QPair<QString, QString>> apps;
    while (list.next())
        apps.append({list.value(0).toString(), list.value(1).toString()});
    list.finish();

    int index = 0;
    for (const auto &[id, name] : apps) {
        const QString code = name.startsWith(QLatin1String("HX_")) ? name.mid(3) : name;
        const bool ok = conn.exec(QStringLiteral("update t_AP_Application set FDownloadURL = ?, FDetailURL = ?,"
                                                 " FOrderURL = case when FIsFree = 0 then ? else '' end,"
                                                 " FImage = ? where FID = ?"),
                                  {DemoStore::PackageUrl(id, port), DemoStore::DetailUrl(id, port), DemoStore::OrderUrl(id, port),
                                   DrawAppPicture(code.left(1), index++), id},
                                  error);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString CompanyDbSchemaSql() { return readResource(QStringLiteral("schema.sql")); }
QString CompanyDbSeedSql() { return readResource(QStringLiteral("seed.sql")); }

QStringList SplitSqlScript(const QString &script)
{
    // Statements end with ";" at the end of a line; whole-line "--" comments are skipped.
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += line;
        if (line.endsWith(QLatin1Char(';'))) {
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current);
    return statements;
}

QByteArray DrawAppPicture(const QString &letter, int colourIndex, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((colourIndex * 47) % 360, 170, 210));
    // Text needs the font database of a GUI application; without one the square stays plain.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !letter.isEmpty()) {
        QPainter p(&image);
        QFont font;
        font.setBold(true);
        font.setPixelSize(size * 5 / 8);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, letter.toUpper());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool CreateCompanyDatabase(const QString &path, bool seed, QString *error, quint16 storePort)
{
    const QString schema = CompanyDbSchemaSql();
    const QString seedSql = seed ? CompanyDbSeedSql() : QString();
    if (schema.isEmpty() || (seed && seedSql.isEmpty())) {
        if (error)
            *error = QStringLiteral("The company database scripts are missing from the resources.");
        return false;
    }

    SqlConnection conn(path);
    if (!conn.open(error))
        return false;
    QSqlDatabase db = conn.db();
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    const bool ok = runScript(conn, schema, error) && (!seed || (runScript(conn, seedSql, error) && completeSeededApps(conn, storePort, error)));
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}
