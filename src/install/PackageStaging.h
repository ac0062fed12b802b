#pragma once
// The unpack goes into a staging folder beside the app's folder and is moved over it only when the
// extractor succeeded, so a damaged update leaves the installed app as it was.
#include <QString>

namespace Install {

// A fresh private folder (mode 700) beside dest, for the extractor's output; empty when none can be made.
QString MakeStagingFolder(const QString &dest);

// Moves everything under staging into dest as "-o+" unpacks: what staging holds replaces what dest
// has under the same name (a link or file in the way of a folder included, never followed); what
// staging does not hold stays. Removes staging. False when something could not be moved.
bool MoveOver(const QString &staging, const QString &dest);

} // namespace Install
