#pragma once
// Catalogue and user-app queries shared by the catalogue and the desktop; they run on App().oDB.
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>
#include <memory>

class FuncViewItem;

// Groups that hold at least one app (FGroupID, FGroupName); null when the query failed (reported by
// the database object). No database object raises OrbaError.
std::shared_ptr<Recordset> GetAppGroups();

// Every column of the catalogue, with the caller's extra condition (beginning with "and", its values
// bound), test apps left out unless IsDebugMode, ordered by FOrderIndex in the SQL Server dialect.
// Errors are ignored: null when no recordset.
std::shared_ptr<Recordset> GetApplications(const QString &condition = QString(), const QVariantList &params = {});

// True when the current user has the app; any error is reported to objTab and gives False.
bool IsUserApp(const QString &appId);

// Takes the item off the host's desktop; only when the host agrees, deletes the user's row of the
// app (item Info "FID"). Errors reach the caller. False only when the database refused the delete
// (already reported by the database object): the app is still the user's.
bool DeleteUserApp(FuncViewItem *item);
bool DeleteUserAppItem(FuncViewItem *item);
