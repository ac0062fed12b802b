#include "ProductFamily.h"
#include "shared/OrbaConstants.h"

ProductFamily ProductFamilyOf(const QString &productId)
{
    const QString code = productId.toUpper();
    if (code == Orba::AdvancedProductCode)
        return ProductFamily::SubModule;
    if (code == Orba::RetailProductCode)
        return ProductFamily::Retail;
    if (Orba::TradeLineCodes.contains(code))
        return ProductFamily::Trade;
    if (Orba::AccountingCodes.contains(code))
        return ProductFamily::Accounting;
    return ProductFamily::Unknown;
}

bool IsDesktopProduct(const QString &productId)
{
    return ProductFamilyOf(productId) != ProductFamily::Unknown
        && productId.toUpper() != Orba::AccountingFirstCode;
}
