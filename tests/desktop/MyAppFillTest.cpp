// Pane filling: pane 0 of each product family against the seeded main-form tables, the app panes,
// and the fill rules (keys, desk lookups, icons, required texts, fixed items).
#include "PanesFixture.h"
#include "platform/error/OrbaError.h"
#include "shared/CDB.h"
#include "shared/OrbaConstants.h"
#include "widgets/ModGDIPlusPicture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One row of the PaneZero run. The name becomes the suffix of the generated test name, so it must
// be unique and made of letters, digits or underscores. The test body also compares it to pick the
// one family whose order is partly open.
struct Family {
    const char *name;
    const char *product;
    const char *version;
    QStringList firstTab; // pane 0 after start-up (tab 1)
};

// Each parameter is a product and version pair handed to the fixture through the two overrides.
// The base SetUp runs first because the lines after it already write to env, and all registry
// values are in place before a test body calls open().
class PaneZero : public PanesTest, public ::testing::WithParamInterface<Family> {
protected:
    QString product() const override { return QLatin1String(GetParam().product); }
    QString version() const override { return QLatin1String(GetParam().version); }
    void SetUp() override
    {
        PanesTest::SetUp();
        // The trade editions and the retail product find their icons under their own keys.
        if (!GetEditionRegKey(product()).isEmpty())
            env->setRegistryValue(GetEditionRegKey(product()), Orba::RegValuePath, env->installDir());
        // Written for every family, not only the retail rows. The edition key above is written
        // only when GetEditionRegKey returns a non-empty key for the product.
        env->setRegistryValue(Orba::RetailProductRegKey, Orba::RegValuePath, env->installDir());
    }
};

// Order matters in this list: the host page tests compare it with the tail of pane 0 and read the
// open actions by position. Both lists must stay above Families, which is built from them during
// static initialisation of the same translation unit.
const QStringList Seven{"SeqBook", "BaseInfo", "Report", "PendingRemind", "Warning", "Schedule", "OrbaBOSSRpt"};
const QStringList Three{"SeqBook", "BaseInfo", "Report"};

// Function 11 of family 1 is left out by the module form; 14 ("Empty"), 17 (type 0) and 65 by the retail form.
const Family Families[] = {
    {"SubModuleBaseSettings", "PXD-01", "11.0", QStringList{"Account", "Currency", "Customer"} + Seven},
    {"TradeFamily1", "PXB-01", "8.0", QStringList{"Account", "Currency", "Customer"} + Three},
    {"TradeFamily1At30", "PXB-01", "3.0",
     QStringList{"Voucher", "VoucherQuery", "Account", "Currency", "Customer", "Ledger", "DetailLedger", "10",
                 "BalanceSheet", "IncomeStatement"} + Three},
    {"TradeFamily2", "PXB-02", "8.0", QStringList{"Account", "Currency", "Customer"} + Three},
    {"TradeFamily4", "PXB-05", "8.0", QStringList{"Account", "Customer", "Empty", "Draft", "PriceList"}},
    {"Retail", "PXC-01", "8.0", QStringList{"Account", "Customer"} + Three},
    {"LowerCaseRetail", "pxc-01", "8.0", QStringList{"Account", "Customer"} + Three},
};

} // namespace

// Opens the desktop for one family and compares the keys of pane 0 with the table. Exact equality
// of the lists also catches a function shown twice, since a duplicate would make the list longer.
TEST_P(PaneZero, FirstTabShowsItsModuleOnce)
{
    // The desk row has to exist before open(), because the Account item is made there and its
    // ExistsDesk value is checked below.
    ASSERT_TRUE(db().exec("insert into t_AP_DeskItem (FUserID, FName) values (1, 'Account')"));
    open();
    QStringList got = keys(0);
    QStringList want = GetParam().firstTab;
    if (QLatin1String(GetParam().name) == QLatin1String("TradeFamily1At30")) {
        // Ordered by detail type only: the two of type 1 come first, the rest in any order.
        ASSERT_EQ(got.size(), want.size()) << got.join(',').toStdString();
        EXPECT_EQ(got.mid(0, 2), want.mid(0, 2));
        QStringList restGot = got.mid(2), restWant = want.mid(2);
        // The last three entries are the fixed pages and keep their order, so they stay out of the
        // sort. With 13 keys, the first 2 are compared as they are, the next 8 are sorted and the
        // final 3 are compared in place. The size check above keeps end() - 3 valid.
        std::sort(restGot.begin(), restGot.end() - 3);
        std::sort(restWant.begin(), restWant.end() - 3);
        EXPECT_EQ(restGot, restWant);
    } else {
        EXPECT_EQ(got, want);
    }
    FvItem *account = item(0, QStringLiteral("Account"));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Info("ExistsDesk").toInt(), 1) << "the user's desk holds it";
    EXPECT_EQ(QFileInfo(account->ImagePath()).fileName(), QStringLiteral("Account.ico"));
    EXPECT_FALSE(account->Picture().isNull());
    EXPECT_TRUE(reports().empty()) << host().callTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktop, PaneZero, ::testing::ValuesIn(Families),
                         [](const auto &info) { return std::string(info.param.name); });

// The statement is passed in directly, so the test does not depend on which one the product would
// choose. Function Voucher has several element rows under sub-module 2; the first one read
// supplies the item's values and later rows with the same key add nothing.
TEST_F(PanesTest, SubModuleFormShowsAFunctionOfSeveralRowsOnceWithItsFirstRow)
{
    open();
    // The order by in this statement decides which row counts as first, hence FID 4 below. The
    // null ShortcutName column is what gives ExistsDesk 0: function rows carry their desk mark in
    // the result set instead of being looked up one by one.
    MyAppProbe::FillFuncView(*app, app->fv[0], false,
                      QStringLiteral("select b.*, a.FHelpFile, null as ShortcutName from t_MF_SubModule a\r\n"
                                     "inner join t_MF_FuncElement b on a.FID = b.FOrbaSubID where a.FID = ?\r\n"
                                     "order by b.FID"),
                      {2});
    // Only the keys of this statement remain, although open() had already filled the pane: a fill
    // empties the pane before it adds items.
    EXPECT_EQ(keys(0), QStringList({"Voucher", "VoucherQuery"}));
    FvItem *voucher = item(0, QStringLiteral("Voucher"));
    EXPECT_EQ(voucher->Info("FID").toInt(), 4);
    EXPECT_EQ(voucher->Info("FClassName").toString(), QStringLiteral("frmVoucher"));
    EXPECT_EQ(voucher->Info("FHelpFile").toString(), QStringLiteral("Voucher.chm"));
    EXPECT_EQ(voucher->Info("ExistsDesk").toInt(), 0);
    auto &bag = static_cast<FvInfoBag &>(voucher->Info());
    // Pins the names and also their order in the bag. ImagePath and ExistsDesk come after the
    // values taken from the row, and this form has no FCanRunInInit entry, unlike the module form
    // tested further down.
    EXPECT_EQ(bag.Keys(), QStringList({"FID", "FOrbaIndex", "FDetailFuncID", "FSubFuncID", "FClassName", "FFuncType",
                                       "FClassParam", "FFuncName", "FHelpTitle", "FProjectID", "FHelpFile",
                                       "ImagePath", "ExistsDesk"}));
}

// Five made-up rows walk through the key, icon and caption rules in one fill. Row 1 is trimmed to
// Account, row 2 has a blank name and is keyed by its ID as "2", row 3 names an icon that cannot
// be found, and row 4 stops the fill, so row 5 is never shown.
TEST_F(PanesTest, FunctionKeysIconsAndRequiredCaption)
{
    open();
    // Rows made up in the statement: a trimmed name, a blank name, a missing icon, then a null caption.
    const QString rows = QStringLiteral(
        "select 1 as FID, '  Account ' as FName, 'Account' as FOrbaIMG, '科目' as FOrbaCaption, 1 as FOrbaIndex,\r\n"
        " 0 as FDetailFuncID, 0 as FSubFuncID, 'c' as FClassName, 1 as FFuncType, '' as FClassParam, '' as FFuncName,\r\n"
        " '' as FHelpTitle, 1 as FProjectID, 'h' as FHelpFile, 'x' as ShortcutName\r\n"
        "union all select 2, '  ', '', '无名', 2, 0, 0, 'c', 1, '', '', '', 1, 'h', null\r\n"
        "union all select 3, 'NoIcon', 'Missing', '缺图', 3, 0, 0, 'c', 1, '', '', '', 1, 'h', null\r\n"
        "union all select 4, 'NoCaption', '', null, 4, 0, 0, 'c', 1, '', '', '', 1, 'h', null\r\n"
        "union all select 5, 'After', '', '后', 5, 0, 0, 'c', 1, '', '', '', 1, 'h', null");
    EXPECT_FALSE(MyAppProbe::FillFuncView(*app, app->fv[0], false, rows));
    // NoCaption is in the list although its caption is null: the item is added under its key first
    // and the caption is read afterwards. The error therefore leaves a partly filled item behind,
    // and After is missing because the loop has ended.
    EXPECT_EQ(keys(0), QStringList({"Account", "2", "NoIcon", "NoCaption"})) << "items before the error stay";
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].object, QStringLiteral("Tab"));
    EXPECT_EQ(reports()[0].args.at(0).toInt(), int(ErrorNumber::InvalidUseOfNull));
    EXPECT_EQ(reports()[0].args.at(1).toString(), QString());

    FvItem *account = item(0, QStringLiteral("Account"));
    EXPECT_EQ(account->Caption(), QStringLiteral("科目"));
    EXPECT_EQ(account->Info("ExistsDesk").toInt(), 1) << "marked by the statement's own column";
    QString billPath;
    // One call gives both the picture and the path of the file it was unpacked to, so the fallback
    // items can be checked against the two together. Row 2 has no icon name and row 3 an unknown
    // one; both must end at this resource.
    const QImage bill = LoadResFile("Bill", "CUSTOM", "png", ResPictureAndPath, &billPath).value<QImage>();
    for (const char *key : {"2", "NoIcon"}) {
        FvItem *fallback = item(0, QLatin1String(key));
        EXPECT_EQ(fallback->ImagePath(), billPath) << key;
        EXPECT_EQ(fallback->Info("ImagePath").toString(), billPath) << key;
        EXPECT_EQ(fallback->Picture().size(), bill.size()) << key;
        // Equal size and an equal centre pixel stand in for a comparison of the whole image.
        EXPECT_EQ(fallback->Picture().pixel(bill.width() / 2, bill.height() / 2), bill.pixel(bill.width() / 2, bill.height() / 2)) << key;
    }
}

// The module form reads other tables, and its function 10 has no usable name. The ID then serves
// as the key "10" and as FID, while the caption still comes from the row.
TEST_F(PanesTest, ModuleFormKeysOnTheFunctionIdAndCarriesRunInInit)
{
    env->setProduct(QStringLiteral("PXB-02"));
    open();
    // Drops whatever open() caused, so the check for no reports at the end speaks of this fill
    // alone.
    host().clearCalls();
    MyAppProbe::FillFuncView(*app, app->fv[0], false,
                      QStringLiteral("select b.FIndex, 0 as FSubFuncID, d.*, a.FHelpFile, null as ShortcutName\r\n"
                                     "from t_MF_SubModule a inner join t_MF_ModuleFunc b on a.FModuleID = b.FModuleID\r\n"
                                     " and a.FAppType = 1 and b.FAppType = 1\r\n"
                                     "inner join t_MF_FuncInfo d on d.FFuncID = b.FFuncID where a.FModuleID = ?"),
                      {2});
    EXPECT_EQ(keys(0), QStringList({"Ledger", "DetailLedger", "10"}));
    FvItem *unnamed = item(0, QStringLiteral("10"));
    EXPECT_EQ(unnamed->Caption(), QStringLiteral("银行日记账"));
    EXPECT_EQ(unnamed->Info("FID").toInt(), 10);
    EXPECT_EQ(unnamed->Info("FOrbaIndex").toInt(), 3);
    auto &bag = static_cast<FvInfoBag &>(unnamed->Info());
    // FCanRunInInit is appended after ExistsDesk for this form only, and its value is held as
    // text, hence the comparison with "0" rather than a number.
    EXPECT_EQ(bag.Keys().last(), QStringLiteral("FCanRunInInit"));
    EXPECT_EQ(unnamed->Info("FCanRunInInit").toString(), QStringLiteral("0"));
    EXPECT_TRUE(reports().empty());
}

// With the desk table gone, every lookup fails and leaves one report, which makes the lookups
// countable. Rows 1001, 1001 and 1002 give two items but three reports, so the repeated row is
// looked up before its key is found to be held. A failed lookup does not end the fill: it still
// returns true and the item gets ExistsDesk 0.
TEST_F(PanesTest, AppRowsLookUpTheDeskOncePerRowBeforeTheDuplicateTest)
{
    open();
    ASSERT_TRUE(db().exec("drop table t_AP_DeskItem"));
    host().clearCalls();
    const QString twice = QStringLiteral("select * from t_AP_Application where FID = '1001'\r\n"
                                         "union all select * from t_AP_Application where FID = '1001'\r\n"
                                         "union all select * from t_AP_Application where FID = '1002'");
    EXPECT_TRUE(MyAppProbe::FillFuncView(*app, app->fv[1], true, twice));
    EXPECT_EQ(keys(1), QStringList({"HX_Attend", "HX_Invoice"}));
    EXPECT_EQ(reports().size(), 3u) << "each row's failed lookup is reported by the database object";
    EXPECT_EQ(item(1, QStringLiteral("HX_Attend"))->Info("ExistsDesk").toInt(), 0);
}

// App rows differ from function rows: the picture comes from the row's own bytes, the desk mark
// from a lookup by name, and the fallback is the default icon file instead of the Bill resource.
TEST_F(PanesTest, AppItemTakesItsValuesAndFallsBackToTheDefaultIcon)
{
    open();
    ASSERT_TRUE(db().exec("update t_AP_Application set FImage = ? where FID = '1002'", {QByteArray("not a picture")}));
    ASSERT_TRUE(db().exec("insert into t_AP_DeskItem (FUserID, FName) values (1, 'HX_Attend')"));
    host().clearCalls();
    EXPECT_TRUE(MyAppProbe::FillFuncView(*app, app->fv[1], true,
                                  QStringLiteral("select * from t_AP_Application where FID in ('1001', '1002') order by FID")));
    FvItem *attend = item(1, QStringLiteral("HX_Attend"));
    ASSERT_NE(attend, nullptr);
    EXPECT_EQ(attend->Name(), QStringLiteral("HX_Attend"));
    EXPECT_EQ(attend->Caption(), QStringLiteral("考勤助手"));
    EXPECT_EQ(attend->OpenAction(), 1);
    EXPECT_EQ(attend->OpenParam(), QStringLiteral("attend.exe"));
    EXPECT_EQ(attend->ImagePath(), app->DefaultIconFile) << "the default icon file, also with a picture of its own";
    EXPECT_EQ(attend->Info("ExistsDesk").toInt(), 1);
    auto &bag = static_cast<FvInfoBag &>(attend->Info());
    // The bag of an app item is shorter than that of a function. FOpenAction is kept in it as the
    // text "1", while OpenAction() gives the converted number 1.
    EXPECT_EQ(bag.Keys(), QStringList({"FID", "FProductCode", "FDownloadURL", "FOpenAction", "FOpenParam", "ImagePath",
                                       "ExistsDesk"}));
    EXPECT_EQ(attend->Info("FID").toString(), QStringLiteral("1001"));
    EXPECT_EQ(attend->Info("FOpenAction").toString(), QStringLiteral("1"));

    const QImage defaultIcon = LoadPictureGdiPlus(app->DefaultIconFile, -1, -1);
    FvItem *invoice = item(1, QStringLiteral("HX_Invoice"));
    EXPECT_EQ(invoice->Picture(), defaultIcon) << "bytes that do not decode";
    // Guards the check above: without it, a fill that gave the default icon to every item would
    // pass too.
    EXPECT_NE(attend->Picture(), defaultIcon) << "the seeded picture";
    EXPECT_TRUE(reports().empty());
}

// Each case breaks one required value and expects one report, a false result and the items added
// so far. In the first two cases the broken row's item is already in the pane when its value is
// read; in the third no key can be formed, so nothing is added for that row.
TEST_F(PanesTest, AppRowsWithMissingRequiredValuesAreReported)
{
    open();
    struct Case {
        const char *name;
        const char *update;
        const char *rows;
        QStringList keys;
    } cases[] = {
        {"null open parameter", "update t_AP_Application set FOpenParam = null where FID = '1002'",
         "FID in ('1001', '1002')", {"HX_Attend", "HX_Invoice"}},
        {"empty open action", "update t_AP_Application set FOpenAction = '' where FID = '1003'",
         "FID in ('1001', '1003')", {"HX_Attend", "HX_Expense"}},
        {"no name, no ID", "update t_AP_Application set FName = null, FID = null where FID = '1005'",
         "FID = '1001' or FID is null", {"HX_Attend"}},
    };
    // The updates pile up in one database, so each case selects only 1001 and the row it has just
    // broken. A new case must leave out 1002, 1003 and 1005.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec(QLatin1String(c.update)));
        host().clearCalls();
        // The ordering puts the intact row first: "FID is null" is 0 for 1001 and 1 for the row
        // without an ID. Otherwise the error could come before HX_Attend was added.
        EXPECT_FALSE(MyAppProbe::FillFuncView(*app, app->fv[1], true,
                                       QStringLiteral("select * from t_AP_Application where ") + QLatin1String(c.rows)
                                           + QStringLiteral("\r\norder by FID is null, FID")));
        EXPECT_EQ(keys(1), c.keys) << "items before the error stay";
        EXPECT_EQ(reports().size(), 1u);
    }
}

// An empty result is a success and a failing statement is not, yet both leave the pane empty. The
// item "old" is put in before each fill to show that clearing does not depend on the statement's
// outcome.
TEST_F(PanesTest, EmptyAndFailingStatements)
{
    open();
    app->fv[1]->Items().Add(QStringLiteral("old"));
    EXPECT_TRUE(MyAppProbe::FillFuncView(*app, app->fv[1], true, QStringLiteral("select * from t_AP_Application where 1 = 0")));
    EXPECT_EQ(app->fv[1]->Items().Count(), 0);
    app->fv[1]->Items().Add(QStringLiteral("old"));
    host().clearCalls();
    EXPECT_FALSE(MyAppProbe::FillFuncView(*app, app->fv[1], true, QStringLiteral("select * from no_such_table")));
    EXPECT_EQ(app->fv[1]->Items().Count(), 0);
    EXPECT_EQ(reports().size(), 1u) << "reported once, by the database object";
}

TEST_F(PanesTest, FixedItemsTakeResourcesFilesAndMissingFiles)
{
    open();
    FuncViewPanel &panel = app->fv[0]->Panel();
    // The start-up items must go first. AddFixedItem returns an item already held under the key
    // unchanged, so the Report made by open() would otherwise come back without the desk mark and
    // file tested here.
    panel.Items().Clear();
    ASSERT_TRUE(db().exec("insert into t_AP_DeskItem (FUserID, FName) values (1, 'Report')"));

    // The last argument is either a resource name, as here, or a file path. A resource is unpacked
    // to a file, so the item still ends up with a path that exists.
    FvItem *fromResource = static_cast<FvItem *>(MyAppProbe::AddFixedItem(*app, panel, "EnterVoucher", "凭证录入", "EnterVoucher"));
    EXPECT_FALSE(fromResource->Picture().isNull());
    EXPECT_TRUE(QFileInfo(fromResource->ImagePath()).isFile());
    EXPECT_EQ(fromResource->Info("ImagePath").toString(), fromResource->ImagePath());

    const QString reportFile = LoadResFile("Report", "CUSTOM", "ico", ResPath).toString();
    ASSERT_TRUE(QFileInfo(reportFile).isAbsolute());
    FvItem *fromFile = static_cast<FvItem *>(MyAppProbe::AddFixedItem(*app, panel, "Report", "报表", reportFile));
    EXPECT_FALSE(fromFile->Picture().isNull()) << "an absolute path without a drive is a file";
    EXPECT_EQ(fromFile->ImagePath(), reportFile);
    EXPECT_EQ(fromFile->Info("ExistsDesk").toInt(), 1);
    EXPECT_EQ(fromFile->Info("FID").toString(), QStringLiteral("Report"));
    EXPECT_EQ(fromFile->Info("FOpenAction").toInt(), 0);

    // Four ways to name an absent file: with a drive, absolute in the icon folder, relative with
    // backslashes, and a bare name. Each leaves the picture and ImagePath() empty, while the bag's
    // ImagePath falls back to the default icon file, so the two values differ on purpose of this
    // rule.
    for (const QString &missing : {QStringLiteral("C:\\nowhere\\Tab_Warning.ico"), env->iconDir() + QStringLiteral("Tab_Warning.ico"),
                                   QStringLiteral("Graphics\\MainForm\\Tab_Warning.ico"), QStringLiteral("Tab_Warning.ico")}) {
        SCOPED_TRACE(missing.toStdString());
        // Without the removal, the second pass would get the item of the first one back and test
        // nothing new. On the first pass the key is not there yet, which Remove has to accept.
        panel.Items().Remove(QStringLiteral("Warning"));
        FvItem *none = static_cast<FvItem *>(MyAppProbe::AddFixedItem(*app, panel, "Warning", "预警", missing));
        EXPECT_TRUE(none->Picture().isNull());
        EXPECT_TRUE(none->ImagePath().isEmpty());
        EXPECT_EQ(none->Info("ImagePath").toString(), app->DefaultIconFile);
    }

    fromFile->SetCaption(QStringLiteral("changed"));
    // 7 is neither of the desk marks 0 and 1 seen elsewhere, so it survives only if the second
    // AddFixedItem call writes nothing to the held item.
    fromFile->SetInfo(QStringLiteral("ExistsDesk"), 7);
    EXPECT_EQ(MyAppProbe::AddFixedItem(*app, panel, "Report", "报表", reportFile), fromFile) << "a held key returns that item";
    EXPECT_EQ(fromFile->Caption(), QStringLiteral("changed"));
    EXPECT_EQ(fromFile->Info("ExistsDesk").toInt(), 7);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PanesTest, HostPageItemsFollowTheFunctionsAndKeepHeldItems)
{
    open();
    const QStringList before = keys(0);
    ASSERT_TRUE(before.contains(QStringLiteral("SeqBook")));
    // open() has already added the host pages, so the call below meets only held items. Setting
    // the action to 0 first shows that AddHostPageItems assigns it after the add, even when no new
    // item is made.
    item(0, QStringLiteral("SeqBook"))->SetOpenAction(0);
    MyAppProbe::AddHostPageItems(*app);
    EXPECT_EQ(keys(0), before) << "nothing added twice";
    EXPECT_EQ(item(0, QStringLiteral("SeqBook"))->OpenAction(), 1) << "a held item still gets its action";
    const QStringList actions = [&] {
        QStringList out;
        for (const QString &k : Seven)
            out << QString::number(item(0, k)->OpenAction());
        return out;
    }();
    EXPECT_EQ(actions, QStringList({"1", "1", "1", "1", "1", "1", "2"}));
    // The action 2 is set on the item itself; the bag keeps the 0 that AddFixedItem put there.
    // Code that reads FOpenAction from the bag does not see the page's real action.
    EXPECT_EQ(item(0, QStringLiteral("OrbaBOSSRpt"))->Info("FOpenAction").toInt(), 0);
    EXPECT_TRUE(item(0, QStringLiteral("PendingRemind"))->Picture().isNull()) << "no such icon in the icon folder";
}

TEST_F(PanesTest, HostPageItemsTakeTheirCaptionsActionsAndIcons)
{
    // The host's own icons of its pages lie in the icon folder; the other four come from our resources.
    for (const char *name : {"Tab_PendingRemind", "Tab_Warning", "Tab_Schedule"})
        writeIcon(QLatin1String(name), Qt::darkRed);
    // The three icons must be on disk by now, since the items take their pictures while the
    // desktop opens. In the test above, which does not write them, PendingRemind stays without a
    // picture.
    open();
    struct Row {
        const char *name, *caption;
        qint32 action;
        QString icon; // the file the item's picture and ImagePath come from
    } rows[] = {
        {"SeqBook", "序时簿", 1, env->tempDir() + "/$SeqBook.ico"},
        {"BaseInfo", "基础资料", 1, env->tempDir() + "/$BaseInfo.ico"},
        {"Report", "报表", 1, env->tempDir() + "/$Report.ico"},
        {"PendingRemind", "待办事项", 1, app->PicPath() + "Tab_PendingRemind.ico"},
        {"Warning", "预警", 1, app->PicPath() + "Tab_Warning.ico"},
        {"Schedule", "日程计划", 1, app->PicPath() + "Tab_Schedule.ico"},
        {"OrbaBOSSRpt", "老板报表", 2, env->tempDir() + "/$BOSSREPORT.ico"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        FvItem *it = item(0, QLatin1String(r.name));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->Name(), QLatin1String(r.name));
        EXPECT_EQ(it->Caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(it->OpenAction(), r.action);
        EXPECT_FALSE(it->Picture().isNull());
        // The expected paths mix forward slashes with whatever separators the item uses, and
        // joining may double one. Both sides are normalised so that only the file itself is
        // compared.
        EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(it->ImagePath())), QDir::cleanPath(r.icon));
        EXPECT_EQ(it->Info("ImagePath").toString(), it->ImagePath());
        EXPECT_EQ(it->Info("FID").toString(), QLatin1String(r.name));
        EXPECT_EQ(it->Info("FOpenAction"), QVariant(0));
    }
    EXPECT_EQ(keys(0).mid(keys(0).size() - 7), Seven) << "after the functions, in the table's order";
    EXPECT_TRUE(reports().empty());
}

// A product without tabs gets four accounting items in pane 0 and none of the host pages. Keys and
// captions are compared in order, so both lists must change together with the items.
TEST_F(PanesTest, AccountingItemsForProductsWithoutTabs)
{
    env->setProduct(QStringLiteral("PXA-03"));
    open();
    EXPECT_EQ(keys(0), QStringList({"EnterVoucher", "LookLdg", "EditAcct", "Balance"}));
    QStringList captions;
    for (int i = 0; i < items(0).Count(); ++i)
        captions << items(0).ItemAt(i)->Caption();
    EXPECT_EQ(captions, QStringList({"凭证录入", "明细分类账", "会计科目", "科目余额表"}));
    for (int i = 0; i < items(0).Count(); ++i)
        EXPECT_FALSE(items(0).ItemAt(i)->Picture().isNull());
}

// The parameter is the database dialect passed to the fixture: 0 runs as SqlServer and 1 as
// Access. The app statements differ between them, as the join in the test of an app without its
// row shows.
class AppPanes : public PanesTest, public ::testing::WithParamInterface<int> {
protected:
    int dialect() const override { return GetParam(); }
};

// App 1002 is given to user 2 and must not appear for user 1. HX_Contract is expected in pane 1
// although no row here assigns it, as it comes from the template rows. Both lists are sorted
// because the test fixes no row order within a pane.
TEST_P(AppPanes, UserAppsOfTypesOneAndThree)
{
    // Apps of the user in group 1 (type 1) and group 3 (type 3); the template rows of user 0 join too.
    ASSERT_TRUE(db().exec("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1001', 1), (1, '1007', 3), "
                              "(1, '1008', 3), (2, '1002', 1)"));
    ASSERT_TRUE(db().exec("insert into t_AP_UserAppGroup (FUserID, FGroupID, FType) values (1, 1, 1)"));
    open();
    QStringList one = keys(1), three = keys(2);
    one.sort();
    three.sort();
    EXPECT_EQ(one, QStringList({"HX_Attend", "HX_Contract"}));
    EXPECT_EQ(three, QStringList({"HX_BankLink", "HX_SmsNotice", "HX_TaxCal"})); // 1009 is the seed's
    EXPECT_TRUE(reports().empty()) << host().callTexts().join('\n').toStdString();
}

TEST_P(AppPanes, RefillWithoutFrameDoesNothingAndAFailedReconnectIsReported)
{
    open();
    const QStringList before = keys(1);
    host().tab->hasFrame = false;
    app->FillHXApp();
    EXPECT_TRUE(host().calls().empty());
    host().tab->hasFrame = true;

    // The folder "none" does not exist, so the connection cannot be opened and the refill meets a
    // broken one. The calls are cleared afterwards to keep the failure of this very line out of
    // the reports read below.
    App().oDB->OpenConn(QStringLiteral("Provider=SQLite;Data Source=") + db().dir() + QStringLiteral("/none/x.db"));
    host().clearCalls();
    app->FillHXApp();
    // The database object tells of its own failure; the refill adds its report with its source.
    ASSERT_FALSE(reports().empty());
    // The refill's own report comes after those of the database object, so the last one is taken.
    // Its arguments are the number 0, the source and the database's last error text.
    const FakeCall last = reports().back();
    EXPECT_EQ(last.args.at(0).toInt(), 0);
    EXPECT_EQ(last.args.at(1).toString(), QStringLiteral("MyApp.FillHXApp"));
    EXPECT_EQ(last.args.at(2).toString(), App().oDB->LastErrMsg());
    // The connection is tested before any pane is emptied; clearing first would leave the user
    // with blank panes after a failed refill.
    EXPECT_EQ(keys(1), before) << "the panes keep their items";
}

INSTANTIATE_TEST_SUITE_P(Desktop, AppPanes, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? std::string("Access") : std::string("SqlServer"); });

TEST_P(AppPanes, AUserAppWithoutItsAppRow)
{
    ASSERT_TRUE(db().exec("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '9999', 1)"));
    open();
    app->FillHXApp();
    if (GetParam() == 1) {
        // The left join gives a row of nulls, whose key cannot be formed: the fill of pane 1 ends there.
        EXPECT_EQ(reports().size(), 1u);
        // HX_Contract may be read before or after the row of nulls, so the pane holds one item or
        // none when the fill ends.
        EXPECT_LE(keys(1).size(), 1);
    } else {
        EXPECT_TRUE(reports().empty()) << "the inner join leaves the row out";
        EXPECT_EQ(keys(1), QStringList({"HX_Contract"}));
    }
}

TEST_F(PanesTest, AFullTemporaryFolderStillShowsEveryPaneAndItsButtons)
{
    // A folder that cannot take a file, for any user: its parent is a file.
    QFile blocker(env->root() + QStringLiteral("/full"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv temp("TEMP", blocker.fileName() + QStringLiteral("/tmp"));
    // Start-up goes through the entry class directly, with TEMP already pointing below a plain
    // file. Locals are destroyed in reverse order, so entry is gone before the ScopedEnv object
    // declared above it.
    clsMyApp entry;
    entry.CreateTab(host().tab);
    ASSERT_NE(frmMyApp::Loaded(), nullptr);
    app = frmMyApp::Loaded()->Desktop();
    EXPECT_EQ(keys(1), QStringList({"HX_Contract"}));
    EXPECT_EQ(keys(2), QStringList({"HX_SmsNotice"}));
    // The items whose pictures are the library's own still show them.
    for (const char *key : {"SeqBook", "BaseInfo", "Report", "OrbaBOSSRpt"}) {
        ASSERT_NE(items(0).Item(QLatin1String(key)), nullptr) << key;
        EXPECT_FALSE(items(0).Item(QLatin1String(key))->Picture().isNull()) << key;
    }
    EXPECT_FALSE(app->picShortCut->Image().isNull());
    EXPECT_TRUE(reports().empty()) << host().callTexts().join('\n').toStdString();
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The screenshot is a by-product for looking at: the results of mkpath and save do not decide
    // whether the test passes. It goes below ORBA_BUILD_DIR, or the current directory when that
    // variable is not set.
    frmMyApp::Loaded()->grab().save(dir + QStringLiteral("/desktop-full-temp.png"), "PNG");
}
