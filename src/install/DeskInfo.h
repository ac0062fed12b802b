#pragma once
// The information string FInfo of a desk item: key=value pairs joined by "|", values as stored
// (a null gives an empty value), nothing escaped. The host reads these keys.
#include <QString>

class Recordset;

namespace DeskInfo {

// FID, FProductCode, FDownloadURL, FOpenAction, FOpenParam, ImagePath of a catalogue row.
QString AppForm(const Recordset &app, const QString &imagePath);
// A function of the element form: FOrbaIndex ... FHelpFile, then ImagePath.
QString ElementForm(const Recordset &func, const QString &imagePath);
// A function of the module form: FOrbaIndex from FIndex, FSubFuncID 0, ... ImagePath, FCanRunInInit.
QString ModuleForm(const Recordset &func, const QString &imagePath);

} // namespace DeskInfo
