/*
 * Builds the module tabs from the user's module list and fills the first pane when a tab is
 * clicked. The three tab builders share buildTabs and differ in the statement and ID column they
 * pass to it. Each module tab carries its ID in its tag, and the click handlers bind that tag to
 * the function statement of the product family. A fill can end with the page closed, so the
 * handlers check a QPointer before touching the page again.
 */
#include "MyApp.h"
#include "ModuleStatements.h"
#include "ProductFamily.h"
#include "host/HostTab.h"
#include "platform/funcview/FuncView.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <QPointer>
#include <QStringList>

namespace {

// Name of the fixed last tab; NaviBar1_ItemClick recognises it by this name and not by its
// caption.
const QString OtherTab = QStringLiteral("k_other");
// Ending cut from tab captions: "销售管理" becomes "销售".
const QString TrailingManage = QStringLiteral("管理");

// A module ID bound as a number when it reads as one, so it compares like the column.
QVariant ModuleIdValue(const QString &tag)
{
    // " 12 " becomes the number 12, while "A1" stays text, untrimmed.
    bool ok = false;
    const qlonglong n = tag.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(tag);
}

// The user's list "(1,2,3)" as whole numbers; false when any piece is no whole number.
bool ParseModuleList(const QString &text, QVariantList &ids)
{
    // "(1, 2,3)" gives 1, 2 and 3, with or without the parentheses. "()" is a valid empty list,
    // but "1,,2" fails because of its empty piece.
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

// Without a host tab the message is dropped.
void ReportToTab(qint32 number, const QString &description)
{
    if (auto tab = App().objTab)
        tab->FireRaiseError(number, QString(), description);
}

// The captions are compared exactly, as UTF-8 text.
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
    // Reads the list from the first row. No row counts as an empty list, which is not a failure:
    // the caller still builds the last tab for Empty but stops on Failed.
    RecordsetPtr rs;
    if (!App().oDB->QueryForRead(ModuleStatements::UserModuleList(),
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

// Adds a tab for each row with a caption. The statement must have as many placeholders as params
// has values. False means the query failed.
bool MyApp::addModuleTabs(const QString &statement, const QVariantList &params, const QString &idColumn)
{
    RecordsetPtr rs;
    if (!App().oDB->QueryForRead(statement, rs, params))
        return false;
    CNaviItems &tabs = NaviBar1->AllData();
    int n = 0;
    while (rs && !rs->Eof()) {
        // Rows without a caption are counted too, so names can have gaps: if the second of three
        // rows has none, the tabs are k_1 and k_3.
        ++n;
        const QVariant caption = rs->Fields(QStringLiteral("FCaption"));
        if (!Variant::IsNull(caption)) {
            QString text = Variant::ToText(caption);
            if (text.endsWith(TrailingManage))
                text.chop(TrailingManage.size());
            CNaviItemPtr tab = tabs.Add(QStringLiteral("k_%1").arg(n), text);
            // The tag is what ties the tab to its module; the click handlers bind it as the ID.
            tab->SetTag(Variant::ToText(rs->Fields(idColumn)));
        }
        rs->MoveNext();
    }
    if (rs)
        rs->Close();
    return true;
}

void MyApp::FillSubModuleTabs()
{
    buildTabs([](int count) { return ModuleStatements::SubModuleTabs(count); }, QStringLiteral("FID"));
}

void MyApp::FillModuleTabs()
{
    const QString code = App().ProductID.toUpper();
    // Maps the product code to the family number of the statements. FillModuleFuncs uses the same
    // mapping, and the two must agree so that a tab's functions match the tab.
    const int family = code == Orba::TradeBasicCode ? 1 : code == Orba::TradeStandardCode ? 2 : 4;
    // Holds for every product code except the trade group one.
    const bool withoutModule11 = code != Orba::TradeGroupCode;
    buildTabs([=](int count) { return ModuleStatements::ModuleTabs(family, withoutModule11, count); },
              QStringLiteral("FModuleID"));
}

// Fixed to family 4 with module 11 kept, whatever the product code.
void MyApp::FillModuleTabsType4()
{
    buildTabs([](int count) { return ModuleStatements::ModuleTabs(4, false, count); }, QStringLiteral("FModuleID"));
}

// Clears the bar, reads the module list, adds its tabs and then the fixed one. The statement is
// made for the number of IDs, so a list of 3, 5 and 8 calls statementFor(3) and binds those three
// values. After a failure it returns before the fixed tab is added and the bar refreshed.
void MyApp::buildTabs(const std::function<QString(int)> &statementFor, const QString &idColumn)
{
    try {
        NaviBar1->AllData().Clear();
        QVariantList ids;
        const ModuleList list = readModuleList(ids);
        if (list == ModuleList::Failed)
            return;
        // An empty list gets the "其它" tab alone, in every edition.
        if (list == ModuleList::Listed && !addModuleTabs(statementFor(int(ids.size())), ids, idColumn))
            return;
        NaviBar1->AllData().Add(OtherTab, QStringLiteral("其它"));
        NaviBar1->RefreshUI();
    } catch (const OrbaError &e) {
        ReportToTab(e.number(), e.description());
    }
}

// ---- Tab handlers ----------------------------------------------------------------------------------

void MyApp::NaviBar1_ItemClick(CNaviItem *oItem)
{
    // A fill reports its failures to the host, which may close the page meanwhile.
    QPointer<MyApp> self(this);
    if (oItem->Name() == OtherTab) {
        picBar[0]->show();
        FillFuncView(fv[0], true, ModuleStatements::OtherApps(), {QStringLiteral("产品应用"), GetUserID()});
        // Applies the current state once more, so that new items also enter the delete mode if it
        // is on.
        if (self)
            SetEditMode(0, EditMode(0));
        return;
    }
    // Trade and Retail have their own statements and captions; the rest is handled below.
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
    FillFuncView(fv[0], false, ModuleStatements::SubModuleFunctions(), {GetUserID(), ModuleIdValue(oItem->Tag())});
    if (!self)
        return;
    // This tab also holds the host's pages, added after the fill because the fill empties the
    // pane.
    if (oItem->Caption() == QStringLiteral("基础设置"))
        AddHostPageItems();
    // The bar of the first pane is hidden on module tabs, so its delete mode is ended as well.
    SetEditMode(0, false);
}

// Retail's handler; its tab with the host pages is called "基础资料".
void MyApp::FillModuleFuncsType4(CNaviItem *oItem)
{
    picBar[0]->hide();
    QPointer<MyApp> self(this);
    FillFuncView(fv[0], false, ModuleStatements::RetailFunctions(), {GetUserID(), ModuleIdValue(oItem->Tag())});
    if (self && oItem->Caption() == QStringLiteral("基础资料"))
        AddHostPageItems();
}

// Trade's handler. It picks statement and parameters by product code and version, fills the first
// pane and adds the host pages on the tab meant for them.
void MyApp::FillModuleFuncs(CNaviItem *oItem)
{
    picBar[0]->hide();
    const QString code = App().ProductID.toUpper();
    const bool atThree = code == Orba::TradeBasicCode && GetProductVersion() == QLatin1String("3.0");
    // In the basic edition at 3.0 the tag "0" marks a tab with a statement of its own.
    const bool specialTab = atThree && oItem->Tag() == QLatin1String("0");
    const QVariant user = GetUserID();
    QString statement;
    QVariantList params;
    if (specialTab) {
        statement = ModuleStatements::SpecialTabFunctions();
        // This statement takes the user alone; the other also needs the module ID.
        params = {user};
    } else {
        const int family = code == Orba::TradeBasicCode ? 1 : code == Orba::TradeStandardCode ? 2 : 4;
        statement = ModuleStatements::ModuleFunctions(family, atThree);
        params = {user, ModuleIdValue(oItem->Tag())};
    }
    QPointer<MyApp> self(this);
    FillFuncView(fv[0], false, statement, params);
    if (!self)
        return;
    // With the basic edition at 3.0 the tag decides, so a tab "系统" tagged "5" gets no host pages;
    // elsewhere the caption decides and the same tab gets them.
    const bool hostPages = atThree ? specialTab
                                   : CaptionIsOneOf(oItem->Caption(), {"系统", "系统设置", "基础", "基础设置"});
    if (hostPages)
        AddHostPageItems();
}
