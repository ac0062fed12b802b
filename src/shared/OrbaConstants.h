#pragma once
// Values that belong to the host's installation and the library's own settings, in one place.
// Other modules add their own blocks below, one block per module.
#include <QString>

namespace Orba {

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
    const char *productCode;
    const char *subKey;
};
inline constexpr EditionSubKey TradeEditionSubKeys[] = {
    {"PXB-01", "Basic"},      {"PXB-02", "Standard"}, {"PXB-03", "Professional"},
    {"PXB-04", "Enterprise"}, {"PXB-05", "Group"},
};

// The advanced variant (PXD-01 from version 12.1) lives in this subfolder of the installation.
inline const QString AdvancedProductCode = QStringLiteral("PXD-01");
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
