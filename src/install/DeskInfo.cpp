/*
 * Turns a database row into the information string of a desk item. Each form starts with its own
 * keys; the two function forms then share the middle keys through CommonPairs, and the image path
 * comes from the caller, not from the row. Column reads the fields as text and Pair puts the key
 * in front.
 */
#include "DeskInfo.h"
#include "platform/db/Recordset.h"
#include "platform/variant/Variant.h"
#include <QStringList>

namespace DeskInfo {
namespace {

    QString Pair(const QString &key, const QString &value)
    {
        return key + QLatin1Char('=') + value;
    }

    QString Column(const Recordset &rs, const QString &name)
    {
        return Variant::ToTextOrEmpty(rs.Fields(name));
    }

    // The pairs both function forms share after FSubFuncID.
    void CommonPairs(QStringList &pairs, const Recordset &rs)
    {
        // The column name doubles as the output key, and the order here is the order in the
        // string.
        for (const char *key :
             {"FClassName", "FFuncType", "FClassParam", "FFuncName", "FHelpTitle", "FProjectID", "FHelpFile"}) {
            const QString k = QString::fromLatin1(key);
            pairs << Pair(k, Column(rs, k));
        }
    }

} // namespace

QString AppForm(const Recordset &app, const QString &imagePath)
{
    // FProductCode is filled from the column FName, while the other column-based keys match their
    // columns. A row with FID 7 and FName ABC starts "FID=7|FProductCode=ABC".
    return QStringList{Pair(QStringLiteral("FID"), Column(app, QStringLiteral("FID"))),
                       Pair(QStringLiteral("FProductCode"), Column(app, QStringLiteral("FName"))),
                       Pair(QStringLiteral("FDownloadURL"), Column(app, QStringLiteral("FDownloadURL"))),
                       Pair(QStringLiteral("FOpenAction"), Column(app, QStringLiteral("FOpenAction"))),
                       Pair(QStringLiteral("FOpenParam"), Column(app, QStringLiteral("FOpenParam"))),
                       Pair(QStringLiteral("ImagePath"), imagePath)}
        .join(QLatin1Char('|'));
}

QString ElementForm(const Recordset &func, const QString &imagePath)
{
    QStringList pairs{Pair(QStringLiteral("FOrbaIndex"), Column(func, QStringLiteral("FOrbaIndex"))),
                      Pair(QStringLiteral("FDetailFuncID"), Column(func, QStringLiteral("FDetailFuncID"))),
                      Pair(QStringLiteral("FSubFuncID"), Column(func, QStringLiteral("FSubFuncID")))};
    // Appends in place, so it has to run between FSubFuncID and ImagePath to keep the key order.
    CommonPairs(pairs, func);
    pairs << Pair(QStringLiteral("ImagePath"), imagePath);
    return pairs.join(QLatin1Char('|'));
}

QString ModuleForm(const Recordset &func, const QString &imagePath)
{
    // Keeps the key names of ElementForm, though the index comes from another column and the row's
    // own FSubFuncID is not read.
    QStringList pairs{Pair(QStringLiteral("FOrbaIndex"), Column(func, QStringLiteral("FIndex"))),
                      Pair(QStringLiteral("FDetailFuncID"), Column(func, QStringLiteral("FDetailFuncID"))),
                      Pair(QStringLiteral("FSubFuncID"), QStringLiteral("0"))};
    CommonPairs(pairs, func);
    pairs << Pair(QStringLiteral("ImagePath"), imagePath)
          << Pair(QStringLiteral("FCanRunInInit"), Column(func, QStringLiteral("FCanRunInInit")));
    return pairs.join(QLatin1Char('|'));
}

} // namespace DeskInfo
