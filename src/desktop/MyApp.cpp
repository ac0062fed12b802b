/*
 * Builds the desktop control in two stages and gives it its first contents. The constructor
 * creates the child widgets and connects their events; the bitmaps and cursors wait for
 * Initialize. Initialize then dresses the buttons, sets up the panes, fills pane 0 by product
 * family and ends with FillHXApp. Filling can run host code that destroys the control, so
 * Initialize checks that it still exists before it goes on. An OrbaError on the way ends the
 * start-up and is passed to the host's tab.
 */
#include "MyApp.h"
#include "DeskLine.h"
#include "ProductFamily.h"
#include "host/HostTab.h"
#include "platform/funcview/FuncView.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "resources/Resources.h"
#include "shared/CDB.h"
#include "shared/LoadResFile.h"
#include "shared/modGlobal.h"
#include "shared/Boundary.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

const QString Bitmap = QStringLiteral("BITMAP");

// A bitmap of the library's resources; a missing one is an error, as the host's loader has it.
QImage ResBitmap(const QString &name)
{
    QImage pic = Resources::Picture(name, Bitmap);
    if (pic.isNull())
        throw OrbaError(ErrorNumber::ResourceNotFound, QStringLiteral("MyApp"), QStringLiteral("找不到资源 %1").arg(name));
    return pic;
}

// Passes the number and description on through the tab's error event. With no current tab the
// error is dropped without a message.
void ReportToTab(const OrbaError &e)
{
    if (auto tab = App().objTab)
        tab->FireRaiseError(e.number(), QString(), e.description());
}

} // namespace

// The order matters: connectPaneEvents connects signals of the panes in fv, which are null until
// createChildren has made them.
MyApp::MyApp(QWidget *parent) : QWidget(parent)
{
    createChildren();
    connectPaneEvents();
    connectButtons();
}

// Defined here because the header only forward-declares clsPicButton, and the unique_ptr members
// need the complete type to delete their buttons.
MyApp::~MyApp() = default;

void MyApp::createChildren()
{
    // Creation: a white background and the control's own font.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(Picture::SongFont(9));

    static const char *const titles[3] = {"产品应用", "澜石应用", "澜石服务"};
    QFont bold = Picture::SongFont(9);
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        lblTitle[i] = new QLabel(QString::fromUtf8(titles[i]), this);
        lblTitle[i]->setFont(bold);
        // sizeHint measures with the label's current font, so the bold font has to be set first or
        // the width would be that of the normal one.
        lblTitle[i]->resize(lblTitle[i]->sizeHint().width(), 12);

        fv[i] = new FuncView(this);
        fv[i]->SetIndex(i);
        fv[i]->setFont(Picture::SongFont(9));
        FuncViewPanel &p = fv[i]->Panel();
        // Starting values: InitFuncViews later replaces several of them, for example item width 64
        // by 90 and paddings 12 by 2.
        p.SetForeColor(0);
        p.SetItemWidth(64);
        p.SetItemHeight(64);
        p.SetItemHSpacing(12);
        // InitFuncViews does not set the vertical spacing again but reads it for the pane heights,
        // so a change here also changes those.
        p.SetItemVSpacing(12);
        p.SetIconCaptionGap(2);
        p.SetItemIconSize(48);
        p.SetItemIconAlign(1);
        p.SetFlag(0);
        p.SetItemArrange(0);
        p.SetPaddings(12);
        p.SetItemPaddings(12);

        picBar[i] = new PictureBox(this);
        picBar[i]->SetBackColor(Qt::white);
        picBar[i]->resize(49, 17);
        // Both buttons are children of the bar and move and hide with it. They take up 0 to 17 and
        // 30 to 47 of its 49 pixels.
        picAdd[i] = new PictureBox(picBar[i]);
        picAdd[i]->setGeometry(0, 0, 17, 17);
        picAdd[i]->setToolTip(QStringLiteral("添加"));
        picDel[i] = new PictureBox(picBar[i]);
        picDel[i]->setGeometry(30, 0, 17, 17);
        picDel[i]->setToolTip(QStringLiteral("删除"));

        lineSep[i] = new DeskLine(this);
        lineSep[i]->SetBorderColor(QColor(227, 227, 227));
    }

    NaviBar1 = new NaviBar(this);
    // No tabs until a builder adds the module tabs (the bar comes with sample tabs of its own).
    NaviBar1->AllData().Clear();
    NaviBar1->resize(NaviBar1->sizeHint());
    connect(NaviBar1, &NaviBar::ItemClick, this, [this](CNaviItem *oItem) {
        AtBoundary(QStringLiteral("MyApp.NaviBar1_ItemClick"), [&] { NaviBar1_ItemClick(oItem); });
    });

    picShortCut = new PictureBox(this);
    picShortCut->resize(83, 35);

    lbTips = new QLabel(this);
    QPalette tipPal = lbTips->palette();
    tipPal.setColor(QPalette::WindowText, QColor(64, 64, 64));
    lbTips->setPalette(tipPal);
    // Wide enough for the longest tip; the layout never sets its size.
    const QString longest = QStringLiteral("提示：请点击图标右上角的小圆圈，可删除应用及其桌面快捷方式 !");
    lbTips->resize(lbTips->fontMetrics().horizontalAdvance(longest) + 8, 12);

    tmrCheckChanged = new QTimer(this);
    tmrCheckChanged->setInterval(500);
    connect(tmrCheckChanged, &QTimer::timeout, this, [this] {
        AtBoundary(QStringLiteral("MyApp.tmrCheckChanged_Timer"), [this] { tmrCheckChanged_Timer(); });
    });
    // The timer runs from construction on, so a tick can come before Initialize if the event loop
    // runs in between.
    tmrCheckChanged->start();
}

// i must be 0 to 2. A call after the buttons were released makes a new one without pictures;
// AddButtonIfAny looks without creating.
clsPicButton &MyApp::AddButtons(int i)
{
    if (!m_AddButtons[i])
        m_AddButtons[i] = std::make_unique<clsPicButton>();
    return *m_AddButtons[i];
}

clsPicButton &MyApp::DeleteButtons(int i)
{
    if (!m_DeleteButtons[i])
        m_DeleteButtons[i] = std::make_unique<clsPicButton>();
    return *m_DeleteButtons[i];
}

clsPicButton &MyApp::ShortcutButton()
{
    if (!m_ShortcutButton)
        m_ShortcutButton = std::make_unique<clsPicButton>();
    return *m_ShortcutButton;
}

clsPicButton *MyApp::AddButtonIfAny(int i) const { return m_AddButtons[i].get(); }
clsPicButton *MyApp::DeleteButtonIfAny(int i) const { return m_DeleteButtons[i].get(); }
clsPicButton *MyApp::ShortcutButtonIfAny() const { return m_ShortcutButton.get(); }

void MyApp::Initialize()
{
    // Turns null when the control is destroyed, which both the code after the switch and the catch
    // block test before touching members.
    QPointer<MyApp> self(this);
    try {
        // Covers all four flags: 0 to 2 belong to the delete buttons, 3 to the shortcut button.
        for (bool &flag : m_EditMode)
            flag = false;

        const QImage hand =
            LoadResFileTolerant(QStringLiteral("CUR_HAND"), QStringLiteral("CUSTOM"), QStringLiteral("cur"), ResPicture)
                .value<QImage>();
        for (int i = 0; i < 3; ++i) {
            SetHandCursor(picAdd[i], hand);
            SetHandCursor(picDel[i], hand);
        }
        SetHandCursor(picShortCut, hand);

        // Each sprite holds the three looks stacked, 17 pixels apart.
        const QImage add = ResBitmap(QStringLiteral("add"));
        for (int i = 0; i < 3; ++i) {
            AddButtons(i).Init(picAdd[i], add, QString());
            // The corners are left, top, right, bottom: j = 2 passes 0, 34, 16, 50, the third look
            // in the strip.
            for (int j = 0; j < 3; ++j)
                AddButtons(i).SetPicItem(j, 0, 17 * j, 16, 17 * j + 16, 1, 1);
            AddButtons(i).Refresh();
        }
        const QImage del = ResBitmap(QStringLiteral("del"));
        for (int i = 0; i < 3; ++i) {
            DeleteButtons(i).Init(picDel[i], del, QString());
            for (int j = 0; j < 3; ++j)
                DeleteButtons(i).SetPicItem(j, 0, 17 * j, 16, 17 * j + 16, 1, 1);
            DeleteButtons(i).Refresh();
        }
        for (int j = 0; j < 3; ++j) {
            // Here each look is a bitmap of its own, shortcut01 to shortcut03, so Init runs before
            // each SetPicItem and the corners stay the same for every j.
            ShortcutButton().Init(picShortCut, ResBitmap(QStringLiteral("shortcut0%1").arg(j + 1)), QString());
            ShortcutButton().SetPicItem(j, 0, 0, 82, 34, 1, 1);
        }
        ShortcutButton().Refresh();

        // Must be loaded before InitFuncViews, which hands it to every pane as a side picture.
        LeftBackPicture = ResBitmap(QStringLiteral("BG_LEFT"));
        // ResPath asks for a file path instead of a picture, so the result is kept as text.
        DefaultIconFile =
            LoadResFileTolerant(QStringLiteral("Bill"), QStringLiteral("CUSTOM"), QStringLiteral("ico"), ResPath).toString();

        InitFuncViews();

        switch (ProductFamilyOf(App().ProductID)) {
        case ProductFamily::SubModule:
            FillSubModuleTabs();
            break;
        case ProductFamily::Retail:
            FillModuleTabsType4();
            break;
        case ProductFamily::Trade:
            FillModuleTabs();
            break;
        case ProductFamily::Accounting:
            // This family has no module tabs: pane 0 gets fixed items, and its add and delete
            // buttons are hidden while those of the other panes stay.
            NaviBar1->hide();
            picAdd[0]->hide();
            picDel[0]->hide();
            FillAccountingItems();
            break;
        case ProductFamily::Unknown:
            MsgBox::Show(QStringLiteral("不支持ProductID=") + App().ProductID + QStringLiteral("的产品"),
                         MsgBox::OKOnly, MsgBox::DefaultTitle);
            // Leaves before FillHXApp, so an unknown product gets neither tabs nor that fill.
            return;
        }
        // The first tab's click ran the host's code; the page may be gone.
        if (!self)
            return;
        FillHXApp();
    } catch (const OrbaError &e) {
        // Only OrbaError is caught here; any other exception goes on to the caller.
        if (self)
            ReportToTab(e);
    }
}

void MyApp::SetHandCursor(QWidget *control, const QImage &picture)
{
    control->setCursor(Picture::CursorFromPicture(picture));
}

void MyApp::InitFuncViews()
{
    const QImage white = ResBitmap(QStringLiteral("WHITE"));
    static const struct {
        const char *key;
        const char *caption;
    } entries[] = {{"Open", "打开应用"}, {"Link", "创建快捷方式"}, {"Delete", "删除"}};
    for (int i = 0; i < 3; ++i) {
        FuncViewPanel &p = fv[i]->Panel();
        p.SetBackPicture(0, white);
        p.SetSidePicture(1, LeftBackPicture);
        p.SetItemIconSize(48);
        p.SetItemArrange(0);
        p.SetItemIconAlign(1);
        p.SetIconCaptionGap(2);
        p.SetForeColor(0);
        p.SetFlag(18);
        p.SetItemPaddings(2);
        p.SetPaddings(2);
        p.SetItemHSpacing(0);
        p.SetItemWidth(90);
        p.SetItemHeight(66);

        // Pane 0 has room for two rows, the others for one. With item height 66, spacing 12 and
        // padding 2 that is 2 * (66 + 12) + 2 = 158 against 2 + 66 + 12 = 80.
        const int height = i == 0 ? 2 * (p.ItemHeight() + p.ItemVSpacing()) + p.Padding()
                                  : p.Padding() + p.ItemHeight() + p.ItemVSpacing();
        // Only the height changes; left, top and width are handed back as they were, with their
        // fractions.
        const DeskRect r = rectOf(fv[i]);
        place(fv[i], r.Left, r.Top, r.Width, float(height));

        // fv_MenuCommand compares these keys in upper case, but fv_MenuPopup looks for "Delete"
        // exactly as spelled here, so a changed key must be changed there too.
        for (const auto &e : entries) {
            FuncViewMenuItem *m = fv[i]->Menu().Add(QString::fromUtf8(e.key));
            m->SetCaption(QString::fromUtf8(e.caption));
            m->SetEnabled(true);
        }
    }
}
