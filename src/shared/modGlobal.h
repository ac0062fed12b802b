#pragma once
#include <QPointer>
#include <QString>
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
