#include "MyApp.h"
#include "ProductFamily.h"
#include "host/HostTab.h"
#include "platform/funcview/FuncView.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <QPointer>
#include <QStringList>

namespace {

const QString OtherTab = QStringLiteral("k_other");
const QString TrailingManage = QStringLiteral("管理");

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
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// A module ID bound as a number when it reads as one, so it compares like the column.
QVariant ModuleIdValue(const QString &tag)
{
    bool ok = false;
    const qlonglong n = tag.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(tag);
}

// The user's list "(1,2,3)" as whole numbers; false when any piece is no whole number.
bool ParseModuleList(const QString &text, QVariantList &ids)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('(')) && body.endsWith(QLatin1Char(')')))
        body = body.mid(1, body.size() - 2).trimmed();
    ids.clear();
    if (body.isEmpty())
        return true;
    for (const QString &piece : body.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = piece.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        ids << n;
    }
    return true;
}

void ReportToTab(qint32 number, const QString &description)
{
    if (auto tab = App().objTab)
        tab->FireRaiseError(number, QString(), description);
}

// The user's desktop names, as a sub-select named c; its one value is the user's ID.
const char *const DeskNames = "left join (select FName from t_AP_DeskItem where FUserID = ?) c";

QString StatementA()
{
    return Lines({"select c.* from t_AP_AppGroup a",
                  "inner join t_AP_UserApp b on a.FGroupID = b.FGroupID",
                  "inner join t_AP_Application c on c.FGroupID = b.FGroupID and c.FID = b.FAppID",
                  "where a.FGroupName = ? and b.FUserID = ?"});
}

QString StatementB()
{
    return Lines({"select b.*, a.FHelpFile, c.FName as ShortcutName",
                  "from t_MF_SubModule a inner join t_MF_FuncElement b on a.FID = b.FOrbaSubID", DeskNames,
                  "on c.FName = isnull(b.FName, b.FID)", "where a.FID = ?"});
}

QString StatementC()
{
    return Lines({"select distinct b.FIndex, 0 as FSubFuncID, d.*, a.FHelpFile, c.FName as ShortcutName",
                  "from t_MF_SubModule a inner join t_MF_ModuleFunc b",
                  "on a.FModuleID = b.FModuleID and a.FAppType = 4 and b.FAppType = 4",
                  "inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID and d.FFuncID not in (7, 149, 225, 65)",
                  DeskNames, "on c.FName = isnull(d.FName, d.FFuncID)",
                  "where d.FName <> 'Empty' and d.FFuncType <> 0 and a.FModuleID = ?"});
}

QString StatementD(int family, bool alsoFamilyOfFunctions)
{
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

QString StatementE()
{
    return Lines({"select distinct d.FFuncID as FIndex, 0 as FSubFuncID, d.*, d.FHelpTitle as FHelpFile,",
                  "c.FName as ShortcutName",
                  "from t_MF_SubModule a right join t_MF_ModuleFunc b",
                  "on a.FModuleID = b.FModuleID and a.FAppType = 1 and b.FAppType = 1",
                  "inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID and d.FFuncID not in (11, 12, 13)",
                  DeskNames, "on c.FName = isnull(d.FName, d.FFuncID)",
                  "where b.FModuleID in (0, 1, 2, 3, 7, 8, 9) and b.FAppType = 1",
                  "order by d.FDetailFuncType desc"});
}

bool CaptionIsOneOf(const QString &caption, std::initializer_list<const char *> captions)
{
    for (const char *c : captions)
        if (caption == QString::fromUtf8(c))
            return true;
    return false;
}

} // namespace

// ---- Tab builders ----------------------------------------------------------------------------------

MyApp::ModuleList MyApp::readModuleList(QVariantList &moduleIds)
{
    RecordsetPtr rs;
    if (!App().oDB->QueryForRead(QStringLiteral("select FSubFNCString from dbo.t_UserMainIsShow where FUserID = ?"),
                                 rs, {GetUserID()}))
        return ModuleList::Failed;
    QString text;
    if (rs && !rs->Eof())
        text = Variant::ToTextOrEmpty(rs->Fields(QStringLiteral("FSubFNCString")));
    if (rs)
        rs->Close();
    // The list goes into the statement as bound numbers only, so the column's text never becomes SQL.
    if (!ParseModuleList(text, moduleIds)) {
        ReportToTab(ErrorNumber::TypeMismatch, QStringLiteral("用户显示的模块列表无法识别：") + text);
        return ModuleList::Failed;
    }
    return moduleIds.isEmpty() ? ModuleList::Empty : ModuleList::Listed;
}

void MyApp::addModuleTabs(const QString &statement, const QVariantList &params, const QString &idColumn)
{
    RecordsetPtr rs;
    if (!App().oDB->QueryForRead(statement, rs, params))
        return;
    CNaviItems &tabs = NaviBar1->AllData();
    int n = 0;
    while (rs && !rs->Eof()) {
        ++n;
        const QVariant caption = rs->Fields(QStringLiteral("FCaption"));
        if (!Variant::IsNull(caption)) {
            QString text = Variant::ToText(caption);
            if (text.endsWith(TrailingManage))
                text.chop(TrailingManage.size());
            CNaviItemPtr tab = tabs.Add(QStringLiteral("k_%1").arg(n), text);
            tab->SetTag(Variant::ToText(rs->Fields(idColumn)));
        }
        rs->MoveNext();
    }
    rs->Close();
}

void MyApp::FillSubModuleTabs()
{
    try {
        NaviBar1->AllData().Clear();
        QVariantList ids;
        const ModuleList list = readModuleList(ids);
        if (list == ModuleList::Failed)
            return;
        // An empty list still gets the "其它" tab, as the module editions do.
        if (list == ModuleList::Listed) {
            const QString statement =
                Lines({"select FID, FCaption from t_MF_SubModule",
                       "where FID in (select distinct FOrbaSubID from t_MF_FuncElement)"})
                + QStringLiteral("\r\nand FID in (%1)\r\norder by FPositon").arg(Placeholders(int(ids.size())));
            addModuleTabs(statement, ids, QStringLiteral("FID"));
        }
        NaviBar1->AllData().Add(OtherTab, QStringLiteral("其它"));
        NaviBar1->RefreshUI();
    } catch (const OrbaError &e) {
        ReportToTab(e.number(), e.description());
    }
}

void MyApp::FillModuleTabs()
{
    try {
        NaviBar1->AllData().Clear();
        QVariantList ids;
        const ModuleList list = readModuleList(ids);
        if (list == ModuleList::Failed)
            return;
        if (list == ModuleList::Listed) {
            const QString code = App().ProductID.toUpper();
            int family = 4;
            if (code == QLatin1String("PXB-01"))
                family = 1;
            else if (code == QLatin1String("PXB-02"))
                family = 2;
            QString where = QStringLiteral("where FAppType = %1").arg(family);
            if (code != QLatin1String("PXB-05"))
                where += QStringLiteral(" and FModuleID <> 11");
            const QString statement = QStringLiteral("select FModuleID, FCaption from t_MF_SubModule\r\n") + where
                + QStringLiteral(" and FModuleID in (%1)").arg(Placeholders(int(ids.size())));
            addModuleTabs(statement, ids, QStringLiteral("FModuleID"));
        }
        NaviBar1->AllData().Add(OtherTab, QStringLiteral("其它"));
        NaviBar1->RefreshUI();
    } catch (const OrbaError &e) {
        ReportToTab(e.number(), e.description());
    }
}

void MyApp::FillModuleTabsType4()
{
    try {
        NaviBar1->AllData().Clear();
        QVariantList ids;
        const ModuleList list = readModuleList(ids);
        if (list == ModuleList::Failed)
            return;
        if (list == ModuleList::Listed) {
            const QString statement = QStringLiteral("select FModuleID, FCaption from t_MF_SubModule\r\n"
                                                     "where FAppType = 4 and FModuleID in (%1)")
                                          .arg(Placeholders(int(ids.size())));
            addModuleTabs(statement, ids, QStringLiteral("FModuleID"));
        }
        NaviBar1->AllData().Add(OtherTab, QStringLiteral("其它"));
        NaviBar1->RefreshUI();
    } catch (const OrbaError &e) {
        ReportToTab(e.number(), e.description());
    }
}

// ---- Tab handlers ----------------------------------------------------------------------------------

void MyApp::NaviBar1_ItemClick(CNaviItem *oItem)
{
    if (oItem->Name() == OtherTab) {
        picBar[0]->show();
        FillFuncView(fv[0], true, StatementA(), {QStringLiteral("产品应用"), GetUserID()});
        SetEditMode(0, EditMode(0));
        return;
    }
    switch (ProductFamilyOf(App().ProductID)) {
    case ProductFamily::Trade:
        FillModuleFuncs(oItem);
        return;
    case ProductFamily::Retail:
        FillModuleFuncsType4(oItem);
        return;
    default:
        break;
    }
    picBar[0]->hide();
    FillFuncView(fv[0], false, StatementB(), {GetUserID(), ModuleIdValue(oItem->Tag())});
    if (oItem->Caption() == QStringLiteral("基础设置"))
        AddHostPageItems();
    SetEditMode(0, false);
}

void MyApp::FillModuleFuncsType4(CNaviItem *oItem)
{
    picBar[0]->hide();
    FillFuncView(fv[0], false, StatementC(), {GetUserID(), ModuleIdValue(oItem->Tag())});
    if (oItem->Caption() == QStringLiteral("基础资料"))
        AddHostPageItems();
}

void MyApp::FillModuleFuncs(CNaviItem *oItem)
{
    picBar[0]->hide();
    const QString code = App().ProductID.toUpper();
    const bool atThree = code == QLatin1String("PXB-01") && GetProductVersion() == QLatin1String("3.0");
    const bool specialTab = atThree && oItem->Tag() == QLatin1String("0");
    const QVariant user = GetUserID();
    QString statement;
    QVariantList params;
    if (specialTab) {
        statement = StatementE();
        params = {user};
    } else {
        const int family = code == QLatin1String("PXB-01") ? 1 : code == QLatin1String("PXB-02") ? 2 : 4;
        statement = StatementD(family, atThree);
        params = {user, ModuleIdValue(oItem->Tag())};
    }
    FillFuncView(fv[0], false, statement, params);
    const bool hostPages = atThree ? specialTab
                                   : CaptionIsOneOf(oItem->Caption(), {"系统", "系统设置", "基础", "基础设置"});
    if (hostPages)
        AddHostPageItems();
}
