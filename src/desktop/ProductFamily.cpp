#include "ProductFamily.h"
#include <QStringList>

ProductFamily ProductFamilyOf(const QString &productId)
{
    static const QStringList trade{"PXB-01", "PXB-02", "PXB-03", "PXB-04", "PXB-05"};
    static const QStringList accounting{"PXA-01", "PXA-02", "PXA-03", "PXA-04", "PXE-02", "PXE-03", "PXE-04"};
    const QString code = productId.toUpper();
    if (code == QLatin1String("PXD-01"))
        return ProductFamily::SubModule;
    if (code == QLatin1String("PXC-01"))
        return ProductFamily::Retail;
    if (trade.contains(code))
        return ProductFamily::Trade;
    if (accounting.contains(code))
        return ProductFamily::Accounting;
    return ProductFamily::Unknown;
}

bool IsDesktopProduct(const QString &productId)
{
    return ProductFamilyOf(productId) != ProductFamily::Unknown
        && productId.toUpper() != QLatin1String("PXA-01");
}
