#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class HostTab;
class CDB;

// Application-wide state: one copy per host thread, empty at load.
struct AppState {
    std::shared_ptr<HostTab> objTab;   // the host tab of the page opened last
    qint32 DataBaseType = 0;           // 1 = Access dialect, anything else the SQL Server dialect
    QString ProductID;                 // host edition code as the host gives it
    std::shared_ptr<CDB> oDB;          // the shared database object, created by the first CreateTab
    qint32 CatalogStartType = 0;
    QString DeletedAppIDs;             // app IDs, each followed by DeletedAppSeparator
    qint16 PendingAppChanges = 0;
    QString ServiceDomain;             // cache of the online-service domain
    QPointer<QWidget> MyAppWindow;     // the desktop page window, when loaded
    QPointer<QWidget> AppListWindow;   // the catalogue page window, when loaded
};

inline const QString DeletedAppSeparator = QStringLiteral("|");

// This thread's state.
AppState &App();

// Resets this thread's state to what it is at load (tests).
void ResetAppState();

// True when the Access dialect is in force.
inline bool IsAccessDialect() { return App().DataBaseType == 1; }

// ---- Host login accessors: each reads objTab.Frame.Login at every call; errors reach the caller
// (no host: ObjectNotSet, 91; a user ID that is not a number: TypeMismatch, 13).
qint32 GetUserID();
QString GetProductID();      // exactly as the host gives it
QString GetProductVersion();
void TraceStep(const QString &step); // does nothing

// ---- Host product registry (never fails outward) -------------------------------------------------
// The product key whose PATH reads non-empty, else its Wow6432Node twin.
QString GetProductRegKey();
// The host's installation folder, ending in the native separator; with ProductID exactly Orba::AdvancedProductCode
// and a version of at least 12.1, the advanced-variant subfolder of it. "" when PATH is absent.
QString GetProductPath(const QString &version);
// The edition key of PXB-01 to PXB-05 (compared upper-cased); "" for every other code.
QString GetEditionRegKey(const QString &productCode);
// True when the product key's "isDebug" value is "1".
bool IsDebugMode();
// The per-user trace setting ("Test" / "OrbaPlatform" / "Debug"); non-empty switches tracing on.
QString GetTraceSetting();

// The app IDs listed in a DeletedAppIDs text; empty pieces are skipped.
QStringList SplitDeletedAppIDs(const QString &ids);
