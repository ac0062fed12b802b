// Pane filling: host-function rows, the user's app rows and the desktop's own fixed items.
#include "desktop/MyApp.h"
#include "desktop/DesktopHost.h"
#include "desktop/ProductFamily.h"
#include "platform/funcview/FuncView.h"
#include "host/HostFrame.h"
#include "host/HostTab.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "resources/Resources.h"
#include "shared/Boundary.h"
#include "shared/CDB.h"
#include "shared/LoadResFile.h"
#include "shared/modGlobal.h"
#include "widgets/ModGDIPlusPicture.h"
#include <QDir>
#include <QFileInfo>

namespace {

// Resource type under which the page's pictures and icons are looked up.
const QString Custom = QStringLiteral("CUSTOM");

// Access point to the shared database object for the helpers here. It throws instead of handing
// out a null reference; inside a fill that exception is caught by reportedFill and shown to the
// host.
CDB &db()
{
    if (!App().oDB)
        throw OrbaError(ErrorNumber::ObjectNotSet, QString(),
                        ErrorNumber::Text(ErrorNumber::ObjectNotSet) + QStringLiteral(": oDB"));
    return *App().oDB;
}

// Statements are kept in lines; the database gets them as one.
QString oneLine(const QString &statement)
{
    // Works on a copy, so the caller's statement stays as it was. Only the pair CR LF becomes a
    // space; a lone LF would stay in the text.
    QString s = statement;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QString text(const Recordset &rs, const char *column)
{
    return Variant::ToTextOrEmpty(rs.Fields(QLatin1String(column)));
}

// FName trimmed, else the ID column trimmed; a null ID cannot make a key and raises.
QString rowKey(const Recordset &rs, const char *idColumn)
{
    // An FName of " AB " gives the key "AB"; one of blanks alone counts as missing and the ID
    // column takes over.
    const QString name = text(rs, "FName").trimmed();
    if (!name.isEmpty())
        return name;
    return Variant::ToText(rs.Fields(QLatin1String(idColumn))).trimmed();
}

// False for an empty path, a missing file and a folder, so a path that passes can be handed on as
// an image file.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A fixed item's icon text names a file unless it is the bare name of one of our resources. The
// check for a path is wider than a drive colon: paths here are absolute without one.
bool namesIconFile(const QString &icon)
{
    // The resource lookup comes last and decides for bare names: "EnterVoucher" is no file as long
    // as a resource of that name exists, while an unknown bare name is treated as a file.
    return QDir::isAbsolutePath(icon) || icon.contains(QLatin1Char(':')) || icon.contains(QLatin1Char('/'))
           || icon.contains(QLatin1Char('\\')) || !Resources::Exists(icon, Custom);
}

// The icon file of a host page; without a temporary file the resource's name, so that the item
// takes its picture from the library itself.
QString pageIcon(const QString &resName)
{
    // The fallback is a bare resource name, which namesIconFile turns down, so AddFixedItem then
    // loads the png resource instead of the ico file.
    const QString path = LoadResFileTolerant(resName, Custom, QStringLiteral("ico"), ResPath).toString();
    return path.isEmpty() ? resName : path;
}

// A picture together with the file it came from; the path stays empty when no file was named for
// it.
struct Icon {
    QImage picture;
    QString path;
};

// The function's own icon from the host's icon folder, else the "Bill" picture.
Icon functionIcon(const QString &picPath, const QString &imageName)
{
    // Two cases lead to the "Bill" picture: the row names no image, or the normalised path comes
    // back empty.
    if (!imageName.isEmpty()) {
        const QString file = Picture::NormalisedPath(picPath + imageName + QStringLiteral(".ico"));
        if (!file.isEmpty())
            return {Picture::LoadPicture(file), file};
    }
    Icon icon;
    // The loader returns the picture and writes the path through the pointer, so the Icon has to
    // exist before the call.
    icon.picture = LoadResFileTolerant(QStringLiteral("Bill"), Custom, QStringLiteral("png"), ResPictureAndPath, &icon.path)
                       .value<QImage>();
    return icon;
}

// Column names of the two function forms.
struct FunctionForm {
    // Column that supplies the key when FName is blank, and the value stored as "FID".
    const char *id;
    const char *image;
    const char *caption;
    // Column stored as "FOrbaIndex", whichever name it has in the statement.
    const char *index;
    // True when the rows carry an FCanRunInInit column; addFunctionItem reads that column in this
    // case alone.
    bool canRunInInit;
};
// Used by FillFuncView itself, for products that are neither Trade nor Retail.
const FunctionForm SubModuleForm{"FID", "FOrbaIMG", "FOrbaCaption", "FOrbaIndex", false};
// Used by fillModuleRows, which serves Trade and Retail.
const FunctionForm ModuleForm{"FFuncID", "FImage", "FCaption", "FIndex", true};

// Turns the current row into a pane item. The form says which columns to read, while the info
// names written are the same for both forms, so code that reads an item need not know which
// statement produced it.
void addFunctionItem(FuncView *pane, const Recordset &rs, const FunctionForm &form, const QString &picPath)
{
    const QString key = rowKey(rs, form.id);
    FuncViewItems &items = pane->Items();
    // The first row with a key wins: two rows named "X" give one item, built from the first.
    if (items.Exists(key))
        return;
    FuncViewItem *item = items.Add(key);
    const Icon icon = functionIcon(picPath, text(rs, form.image));
    item->SetPicture(icon.picture);
    // The item gets an image path only if the file is on disk. The "ImagePath" info below takes
    // the path text as it is, even when empty.
    if (isFile(icon.path))
        item->SetImagePath(icon.path);
    // Read with ToText, which raises on null as in rowKey, so a row without a caption ends the
    // fill with a report.
    item->SetCaption(Variant::ToText(rs.Fields(QLatin1String(form.caption))));

    // Two ways to read a column: value passes the variant on unchanged, so a null stays a null,
    // while asText stores plain text.
    auto value = [&](const char *column) { return rs.Fields(QLatin1String(column)); };
    auto asText = [&](const char *column) { return QVariant(text(rs, column)); };
    item->SetInfo(QStringLiteral("FID"), value(form.id));
    item->SetInfo(QStringLiteral("FOrbaIndex"), value(form.index));
    item->SetInfo(QStringLiteral("FDetailFuncID"), value("FDetailFuncID"));
    item->SetInfo(QStringLiteral("FSubFuncID"), value("FSubFuncID"));
    item->SetInfo(QStringLiteral("FClassName"), asText("FClassName"));
    item->SetInfo(QStringLiteral("FFuncType"), value("FFuncType"));
    item->SetInfo(QStringLiteral("FClassParam"), asText("FClassParam"));
    item->SetInfo(QStringLiteral("FFuncName"), asText("FFuncName"));
    item->SetInfo(QStringLiteral("FHelpTitle"), asText("FHelpTitle"));
    item->SetInfo(QStringLiteral("FProjectID"), asText("FProjectID"));
    item->SetInfo(QStringLiteral("FHelpFile"), asText("FHelpFile"));
    item->SetInfo(QStringLiteral("ImagePath"), icon.path);
    // The statement has to deliver a ShortcutName column; null there means the function has no
    // shortcut on the desk. App rows ask the database through onHostDesk instead.
    item->SetInfo(QStringLiteral("ExistsDesk"), Variant::IsNull(value("ShortcutName")) ? 0 : 1);
    if (form.canRunInInit)
        item->SetInfo(QStringLiteral("FCanRunInInit"), asText("FCanRunInInit"));
}

// The desk lookup: a failed query has been reported by the database object and counts as absent.
bool onHostDesk(const QString &key)
{
    // The values are bound in the order of the placeholders, user first and then the name.
    return db().ExistsData(QStringLiteral("select FName from t_AP_DeskItem where FUserID=? and FName=?"),
                           {GetUserID(), key});
}

// Turns one row of the user's apps into an item. Unlike function rows, the picture may come from
// the row itself, and the desk mark costs one query for each row.
void addAppItem(FuncView *pane, const Recordset &rs, const QString &defaultIconFile)
{
    const QString key = rowKey(rs, "FID");
    const bool onDesk = onHostDesk(key);
    FuncViewItems &items = pane->Items();
    if (items.Exists(key))
        return;
    FuncViewItem *item = items.Add(key);
    QImage picture;
    const QVariant image = rs.Fields(QStringLiteral("FImage"));
    // Null is tested before the conversion to bytes. A null column and bytes that give no picture
    // both end at the default icon below.
    if (!Variant::IsNull(image))
        picture = LoadPictureFromBytes(Variant::ToBytes(image));
    if (picture.isNull())
        picture = LoadPictureGdiPlus(defaultIconFile, -1, -1);
    item->SetPicture(picture);
    if (isFile(defaultIconFile))
        item->SetImagePath(defaultIconFile);
    // The name is the raw FName, while the key is the trimmed one or the ID.
    item->SetName(Variant::ToText(rs.Fields(QStringLiteral("FName"))));
    item->SetCaption(text(rs, "FCaption"));
    item->SetOpenAction(Variant::ToLong(text(rs, "FOpenAction")));
    item->SetOpenParam(Variant::ToText(rs.Fields(QStringLiteral("FOpenParam"))));

    item->SetInfo(QStringLiteral("FID"), rs.Fields(QStringLiteral("FID")));
    // The product code of an app is its FName; the table row's own ID stays under "FID".
    item->SetInfo(QStringLiteral("FProductCode"), rs.Fields(QStringLiteral("FName")));
    item->SetInfo(QStringLiteral("FDownloadURL"), rs.Fields(QStringLiteral("FDownloadURL")));
    item->SetInfo(QStringLiteral("FOpenAction"), text(rs, "FOpenAction"));
    item->SetInfo(QStringLiteral("FOpenParam"), rs.Fields(QStringLiteral("FOpenParam")));
    // This names the default icon's file also when the item shows the picture stored in its row.
    item->SetInfo(QStringLiteral("ImagePath"), defaultIconFile);
    item->SetInfo(QStringLiteral("ExistsDesk"), onDesk ? 1 : 0);
}

// The user's apps of one group type, in the dialect in force; user and type are bound.
QString userAppStatement()
{
    // Both dialects take the group type first and the user second, so callers can bind one
    // parameter list. Access needs the parentheses around the first of several joins. The line
    // breaks in the text are removed by oneLine before the query runs.
    if (IsAccessDialect())
        return QStringLiteral("select c.* from (t_AP_UserApp a left join t_AP_Application c on a.FAppID=c.FID)\r\n"
                              "left join (select * from t_AP_UserAppGroup) BB on a.FGroupID=BB.FGroupID\r\n"
                              "where BB.FType=? and a.FUserID=?\r\n"
                              "order by BB.FUserID desc");
    return QStringLiteral("select c.* from t_AP_UserApp a\r\n"
                          "inner join t_AP_UserAppGroup b on a.FGroupID=b.FGroupID\r\n"
                          "inner join t_AP_Application c on a.FAppID=c.FID\r\n"
                          "where b.FType=? and a.FUserID=?\r\n"
                          "order by b.FUserID desc");
}

// Runs a fill; its error is reported to the host tab and the fill counts as failed. A failed
// statement has been reported by the database object already.
bool reportedFill(const std::function<bool()> &fill)
{
    // False stays in place when the fill throws. A fill that returns false by itself is passed on
    // without a second report, because only a trapped error is reported here.
    bool filled = false;
    const StepResult r = Trap([&] { filled = fill(); });
    if (r.failed()) {
        ReportAtBoundary(r, QString());
        return false;
    }
    return filled;
}

} // namespace

// Empties the pane, runs the statement and adds an item for each new key. bIsApp selects app rows;
// otherwise the product family decides which columns are expected. Returns false if the query
// fails or an error was trapped, and the pane then stays empty or partly filled.
bool MyApp::FillFuncView(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params)
{
    return reportedFill([&] {
        // The old items go before the query, so a failed statement does not leave the former tab's
        // items on show.
        pane->Items().Clear();
        pane->Redraw();
        // ArrangePanes works with the pane heights as they stand, so it follows Redraw, here for
        // the emptied pane and again at the end for the filled one.
        ArrangePanes();
        RecordsetPtr rs;
        if (!db().QueryForRead(oneLine(statement), rs, params) || !rs)
            return false;
        if (!bIsApp) {
            // Trade and Retail rows use the other column names, so their fills run the statement
            // through a recordset of their own. The remaining families read the rows opened above.
            const ProductFamily family = ProductFamilyOf(App().ProductID);
            if (family == ProductFamily::Trade)
                FillFuncItems(pane, bIsApp, statement, params);
            else if (family == ProductFamily::Retail)
                FillFuncItemsAlt(pane, bIsApp, statement, params);
            else
                for (; !rs->Eof(); rs->MoveNext())
                    addFunctionItem(pane, *rs, SubModuleForm, PicPath());
        } else {
            for (; !rs->Eof(); rs->MoveNext())
                addAppItem(pane, *rs, DefaultIconFile);
        }
        rs->Close();
        pane->Redraw();
        ArrangePanes();
        return true;
    });
}

// Adds function rows to whatever the pane holds; clearing, redrawing and arranging are left to
// FillFuncView. An error is reported here and does not reach the caller's trap. With bIsApp set no
// row is read and the result is still true.
bool MyApp::fillModuleRows(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params)
{
    return reportedFill([&] {
        RecordsetPtr rs;
        if (!db().QueryForRead(oneLine(statement), rs, params) || !rs)
            return false;
        if (!bIsApp)
            for (; !rs->Eof(); rs->MoveNext())
                addFunctionItem(pane, *rs, ModuleForm, PicPath());
        rs->Close();
        return true;
    });
}

// Entry for Trade; FillFuncView has emptied the pane by then.
bool MyApp::FillFuncItems(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params)
{
    return fillModuleRows(pane, bIsApp, statement, params);
}

// Entry for Retail, with the same rows and columns as Trade.
bool MyApp::FillFuncItemsAlt(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params)
{
    return fillModuleRows(pane, bIsApp, statement, params);
}

// Adds an item that comes from the program and not from a table. An item already held under the
// name is returned unchanged, so its caption and icon are not replaced. The result can be adjusted
// by the caller, as addPageItem does.
FuncViewItem *MyApp::AddFixedItem(FuncViewPanel &panel, const QString &name, const QString &caption,
                                  const QString &icon)
{
    FuncViewItems &items = panel.Items();
    if (FuncViewItem *held = items.Item(name))
        return held;
    // Asked after the check above, so a repeated add costs no query.
    const bool onDesk = onHostDesk(name);
    FuncViewItem *item = items.Add(name);
    QString iconPath;
    if (namesIconFile(icon)) {
        const QString file = Picture::NormalisedPath(icon);
        // The item keeps the path as it was passed in, not the normalised one. When normalising
        // yields nothing, no picture is set and the default icon's file goes into the info alone.
        if (!file.isEmpty()) {
            item->SetPicture(Picture::LoadPicture(file));
            item->SetImagePath(icon);
            iconPath = icon;
        } else {
            iconPath = DefaultIconFile;
        }
    } else {
        // iconPath is filled by this call and must be read after it; the next line and the
        // "ImagePath" info rely on that.
        item->SetPicture(LoadResFileTolerant(icon, Custom, QStringLiteral("png"), ResPictureAndPath, &iconPath).value<QImage>());
        item->SetImagePath(iconPath);
    }
    item->SetName(name);
    item->SetCaption(caption);
    item->SetOpenAction(0);
    item->SetOpenParam(QString());

    item->SetInfo(QStringLiteral("FID"), name);
    item->SetInfo(QStringLiteral("FProductCode"), QString());
    item->SetInfo(QStringLiteral("FDownloadURL"), QString());
    item->SetInfo(QStringLiteral("FOpenAction"), 0);
    item->SetInfo(QStringLiteral("FOpenParam"), QString());
    item->SetInfo(QStringLiteral("ImagePath"), iconPath);
    item->SetInfo(QStringLiteral("ExistsDesk"), onDesk ? 1 : 0);
    return item;
}

// Fills the first pane with four accounting functions. Each name is also its icon's resource name.
// The panel is cleared first, because AddFixedItem would keep items already held.
void MyApp::FillAccountingItems()
{
    FuncViewPanel &panel = fv[0]->Panel();
    panel.Items().Clear();
    AddFixedItem(panel, QStringLiteral("EnterVoucher"), QStringLiteral("凭证录入"), QStringLiteral("EnterVoucher"));
    AddFixedItem(panel, QStringLiteral("LookLdg"), QStringLiteral("明细分类账"), QStringLiteral("LookLdg"));
    AddFixedItem(panel, QStringLiteral("EditAcct"), QStringLiteral("会计科目"), QStringLiteral("EditAcct"));
    AddFixedItem(panel, QStringLiteral("Balance"), QStringLiteral("科目余额表"), QStringLiteral("Balance"));
    fv[0]->Redraw();
}

// Sets the action after the add, since AddFixedItem starts a new item at 0. An item that was
// already there gets the action too.
FuncViewItem *MyApp::addPageItem(const QString &name, const QString &caption, const QString &icon, qint32 action)
{
    FuncViewItem *item = AddFixedItem(fv[0]->Panel(), name, caption, icon);
    item->SetOpenAction(action);
    return item;
}

// Adds the three pages shared by every family and leaves the redraw to the caller, which may add
// more first.
void MyApp::addBasicPages()
{
    auto resourceFile = [](const char *name) { return pageIcon(QLatin1String(name)); };
    addPageItem(QStringLiteral("SeqBook"), QStringLiteral("序时簿"), resourceFile("SeqBook"), 1);
    addPageItem(QStringLiteral("BaseInfo"), QStringLiteral("基础资料"), resourceFile("BaseInfo"), 1);
    addPageItem(QStringLiteral("Report"), QStringLiteral("报表"), resourceFile("Report"), 1);
}

// Adds host pages behind the functions already in the first pane, which is why the tab handlers
// call it after their fill. Trade and Retail get the three basic pages; other families get seven,
// the last with action 2 instead of 1.
void MyApp::AddHostPageItems()
{
    const ProductFamily family = ProductFamilyOf(App().ProductID);
    if (family == ProductFamily::Trade) {
        AddBasicPageItems();
        return;
    }
    if (family == ProductFamily::Retail) {
        AddBasicPageItemsAlt();
        return;
    }
    addBasicPages();
    // These three icons are files in the host's icon folder, whereas the basic pages take theirs
    // from the resources.
    addPageItem(QStringLiteral("PendingRemind"), QStringLiteral("待办事项"), PicPath() + QStringLiteral("Tab_PendingRemind.ico"), 1);
    addPageItem(QStringLiteral("Warning"), QStringLiteral("预警"), PicPath() + QStringLiteral("Tab_Warning.ico"), 1);
    addPageItem(QStringLiteral("Schedule"), QStringLiteral("日程计划"), PicPath() + QStringLiteral("Tab_Schedule.ico"), 1);
    addPageItem(QStringLiteral("OrbaBOSSRpt"), QStringLiteral("老板报表"),
                pageIcon(QStringLiteral("BOSSREPORT")), 2);
    fv[0]->Redraw();
}

void MyApp::AddBasicPageItems()
{
    addBasicPages();
    fv[0]->Redraw();
}

void MyApp::AddBasicPageItemsAlt()
{
    AddBasicPageItems();
}

// Refills the second and third panes with the user's apps. It needs a host tab with a frame and a
// reopened connection; without them the panes keep their present items.
void MyApp::FillHXApp()
{
    std::shared_ptr<HostTab> tab = App().objTab;
    if (!tab || !tab->Frame())
        return;
    QString errText;
    if (!db().ReOpenCn(errText)) {
        tab->FireRaiseError(0, QStringLiteral("MyApp.FillHXApp"), db().LastErrMsg());
        return;
    }
    // A fill reports its errors to the host, which may close the page meanwhile.
    QPointer<MyApp> self(this);
    // The second pane shows group type 1 and the third type 3. The type stands first because it is
    // the first placeholder in both dialects.
    FillFuncView(fv[1], true, userAppStatement(), {1, GetUserID()});
    if (!self)
        return;
    FillFuncView(fv[2], true, userAppStatement(), {3, GetUserID()});
}
