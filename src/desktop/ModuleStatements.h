#pragma once
// The statements behind pane 0's tabs. Lines are joined by CR LF. Every value is bound, in the
// order given per statement; the desk names are the user's t_AP_DeskItem rows, as c.
#include <QString>

namespace ModuleStatements {

// The user's shown modules (FSubFNCString). Values: user ID.
QString UserModuleList();
// The tabs of the sub-module edition, ordered by position. Values: the count module IDs.
QString SubModuleTabs(int count);
// The tabs of a module family; withoutModule11 leaves module 11 out. Values: the count module IDs.
QString ModuleTabs(int family, bool withoutModule11, int count);

// The "其它" tab: all columns of the user's apps in the named group. Values: group name, user ID.
QString OtherApps();
// Sub-module tab (PXD-01): its t_MF_FuncElement rows with FHelpFile and ShortcutName.
// Values: user ID, module ID.
QString SubModuleFunctions();
// Retail module tab (PXC-01), family 4. Values: user ID, module ID.
QString RetailFunctions();
// Module tab of PXB-01 to PXB-05 with the edition family; alsoFamilyOfFunctions adds the
// functions' own family 1 to the condition (PXB-01 at "3.0"). Values: user ID, module ID.
QString ModuleFunctions(int family, bool alsoFamilyOfFunctions);
// The special tab of PXB-01 at "3.0" (modules 0, 1, 2, 3, 7, 8, 9). Values: user ID.
QString SpecialTabFunctions();

} // namespace ModuleStatements
