/*
 * Builds the SQL texts that list module tabs and their functions; nothing is run here. IDs and
 * names are left as "?" for the caller to bind in the order they stand in the text, while the
 * family number is written into the text itself. The function lists share the DeskNames
 * sub-select, whose user ID comes before the module ID in the final condition. Its left join keeps
 * functions that have no desktop item, with a null ShortcutName.
 */
#include "ModuleStatements.h"
#include <QStringList>

namespace {

QString Lines(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral("\r\n"));
}

// "?, ?, ?" for n values.
QString Placeholders(int n)
{
    // Three values give "?, ?, ?". Zero gives an empty text and so "in ()", which SQL Server
    // rejects, so callers need at least one value.
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The user's desktop names, as a sub-select named c; its one value is the user's ID.
const char *const DeskNames = "left join (select FName from t_AP_DeskItem where FUserID = ?) c";

} // namespace

namespace ModuleStatements {

QString UserModuleList()
{
    return QStringLiteral("select FSubFNCString from dbo.t_UserMainIsShow where FUserID = ?");
}

QString SubModuleTabs(int count)
{
    // The sub-select keeps only entries that have at least one function. The arg call applies to
    // the last literal alone, not to the joined lines before it.
    return Lines({"select FID, FCaption from t_MF_SubModule",
                  "where FID in (select distinct FOrbaSubID from t_MF_FuncElement)"})
        + QStringLiteral("\r\nand FID in (%1)\r\norder by FPositon").arg(Placeholders(count));
}

// Family 4 without module 11 and with two IDs ends in "where FAppType = 4 and FModuleID <> 11 and
// FModuleID in (?, ?)". No order is requested, so callers must not rely on the order of the rows.
QString ModuleTabs(int family, bool withoutModule11, int count)
{
    QString where = QStringLiteral("where FAppType = %1").arg(family);
    if (withoutModule11)
        where += QStringLiteral(" and FModuleID <> 11");
    return QStringLiteral("select FModuleID, FCaption from t_MF_SubModule\r\n") + where
        + QStringLiteral(" and FModuleID in (%1)").arg(Placeholders(count));
}

QString OtherApps()
{
    // Bind the group name first, then the user ID.
    return Lines({"select c.* from t_AP_AppGroup a",
                  "inner join t_AP_UserApp b on a.FGroupID = b.FGroupID",
                  "inner join t_AP_Application c on c.FGroupID = b.FGroupID and c.FID = b.FAppID",
                  "where a.FGroupName = ? and b.FUserID = ?"});
}

QString SubModuleFunctions()
{
    // Bind the user ID first, then the FID. A function without a name is matched to the desktop
    // items by its own FID.
    return Lines({"select b.*, a.FHelpFile, c.FName as ShortcutName",
                  "from t_MF_SubModule a inner join t_MF_FuncElement b on a.FID = b.FOrbaSubID", DeskNames,
                  "on c.FName = isnull(b.FName, b.FID)", "where a.FID = ?"});
}

QString RetailFunctions()
{
    // Bind the user ID, then the module ID. The test against 'Empty' also drops functions whose
    // FName is null, since a comparison with null is not true.
    return Lines({"select distinct b.FIndex, 0 as FSubFuncID, d.*, a.FHelpFile, c.FName as ShortcutName",
                  "from t_MF_SubModule a inner join t_MF_ModuleFunc b",
                  "on a.FModuleID = b.FModuleID and a.FAppType = 4 and b.FAppType = 4",
                  "inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID and d.FFuncID not in (7, 149, 225, 65)",
                  DeskNames, "on c.FName = isnull(d.FName, d.FFuncID)",
                  "where d.FName <> 'Empty' and d.FFuncType <> 0 and a.FModuleID = ?"});
}

QString ModuleFunctions(int family, bool alsoFamilyOfFunctions)
{
    // One arg call replaces both %1 marks: family 2 gives "a.FAppType = 2 and b.FAppType = 2", so
    // both tables stay in the same family.
    const QString join = QStringLiteral("on a.FModuleID = b.FModuleID and a.FAppType = %1 and b.FAppType = %1")
                             .arg(family);
    QString where = QStringLiteral("where a.FModuleID = ?");
    if (alsoFamilyOfFunctions)
        where += QStringLiteral(" and b.FAppType = 1");
    return Lines({"select distinct b.FIndex, 0 as FSubFuncID, d.*, a.FHelpFile, c.FName as ShortcutName",
                  "from t_MF_SubModule a inner join t_MF_ModuleFunc b"})
        + QStringLiteral("\r\n") + join + QStringLiteral("\r\n")
        + Lines({"inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID and d.FFuncID not in (11, 12, 13)", DeskNames,
                 "on c.FName = isnull(d.FName, d.FFuncID)"})
        + QStringLiteral("\r\n") + where;
}

QString SpecialTabFunctions()
{
    // The user ID is the one value to bind, as the module IDs are fixed. No column of b is
    // selected and FFuncID serves as FIndex, so distinct returns a function found in modules 1 and
    // 2 once. The right join keeps functions whose module has no t_MF_SubModule row, so the help
    // text is taken from d. Ordering by FDetailFuncType works with distinct because d.* selects
    // that column.
    return Lines({"select distinct d.FFuncID as FIndex, 0 as FSubFuncID, d.*, d.FHelpTitle as FHelpFile,",
                  "c.FName as ShortcutName",
                  "from t_MF_SubModule a right join t_MF_ModuleFunc b",
                  "on a.FModuleID = b.FModuleID and a.FAppType = 1 and b.FAppType = 1",
                  "inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID and d.FFuncID not in (11, 12, 13)",
                  DeskNames, "on c.FName = isnull(d.FName, d.FFuncID)",
                  "where b.FModuleID in (0, 1, 2, 3, 7, 8, 9) and b.FAppType = 1",
                  "order by d.FDetailFuncType desc"});
}

} // namespace ModuleStatements
