#pragma once
// Values that belong to the host's installation and the library's own settings, in one place.
// Other modules add their own blocks below, one block per module.
#include <QString>
#include <QStringList>

namespace Orba {

// ---- Product codes of the host's editions (compared upper-cased unless a caller says otherwise) --
// The advanced edition, with sub-module tabs.
inline const QString AdvancedProductCode = QStringLiteral("PXD-01");
// The retail edition.
inline const QString RetailProductCode = QStringLiteral("PXC-01");
// The trade line, one code per edition.
inline const QString TradeBasicCode = QStringLiteral("PXB-01");
inline const QString TradeStandardCode = QStringLiteral("PXB-02");
inline const QString TradeProfessionalCode = QStringLiteral("PXB-03");
inline const QString TradeEnterpriseCode = QStringLiteral("PXB-04");
inline const QString TradeGroupCode = QStringLiteral("PXB-05");
inline const QStringList TradeLineCodes{TradeBasicCode, TradeStandardCode, TradeProfessionalCode, TradeEnterpriseCode,
                                        TradeGroupCode};
// The accounting editions, without module tabs; the desktop does not open for the first one.
inline const QString AccountingFirstCode = QStringLiteral("PXA-01");
inline const QStringList AccountingCodes{AccountingFirstCode,      QStringLiteral("PXA-02"), QStringLiteral("PXA-03"),
                                         QStringLiteral("PXA-04"), QStringLiteral("PXE-02"), QStringLiteral("PXE-03"),
                                         QStringLiteral("PXE-04")};

// ---- Host context: registry keys and values, per-user settings ----------------------------------
inline const QString ProductRegKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT");
inline const QString ProductRegKeyWow6432 =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Velmora\\OrbaPRODUCT");
inline const QString RegValuePath = QStringLiteral("PATH");
inline const QString RegValueIsDebug = QStringLiteral("isDebug");

// Edition keys of the trade line: "HKEY_LOCAL_MACHINE\SOFTWARE\Velmora\" + line key + "\" + subkey.
inline const QString VendorRegRoot = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\");
inline const QString TradeLineRegKey = QStringLiteral("OrbaTRADE");
struct EditionSubKey {
    const QString &productCode;
    const char *subKey;
};
inline const EditionSubKey TradeEditionSubKeys[] = {
    {TradeBasicCode, "Basic"},           {TradeStandardCode, "Standard"}, {TradeProfessionalCode, "Professional"},
    {TradeEnterpriseCode, "Enterprise"}, {TradeGroupCode, "Group"},
};

// The advanced variant (AdvancedProductCode from version 12.1) lives in this subfolder of the installation.
inline constexpr double AdvancedFromVersion = 12.1;
inline const QString AdvancedVariantSubfolder = QStringLiteral("Advanced");

// The per-user trace setting: application, section, key.
inline const QString TraceSettingApp = QStringLiteral("Test");
inline const QString TraceSettingSection = QStringLiteral("OrbaPlatform");
inline const QString TraceSettingKey = QStringLiteral("Debug");

// ---- Database object ----------------------------------------------------------------------------
inline constexpr int ConnectionTimeoutSeconds = 10;

} // namespace Orba

// ---- Installation class ------------------------------------------------------------------------
namespace Orba {
// The retail product's key (PXC-01); its PATH value is the retail installation folder.
inline const QString RetailProductRegKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaRETAIL");
// Where trace lines go: this per-user setting beside the trace switch, else TraceFileDefaultName
// in the "OrbaDeDizuv" folder of the user's data folder (~/.local/share/OrbaDeDizuv/qvrdebug.txt).
inline const QString TraceFileSettingKey = QStringLiteral("TraceFile");
inline const QString TraceFileDefaultName = QStringLiteral("qvrdebug.txt");
} // namespace Orba
