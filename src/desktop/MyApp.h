#pragma once
// The my apps desktop control: three function-view panes with titles and button bars, the module
// tab bar over the first pane, the shortcut-mode button and the tip line.
// Its code is split by theme: MyApp.cpp (children and start-up), MyApp_layout.cpp (layout, change
// timer, shutdown), MyApp_modules.cpp (module tab builders and handlers), MyApp_fill.cpp (pane filling),
// MyApp_actions.cpp (item actions and pane events), MyApp_modes.cpp (edit modes and buttons).
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

class CNaviItem;
class DeskLine;
class FuncView;
class FuncViewItem;
class FuncViewMenuItem;
class FuncViewPanel;
class NaviBar;
class PictureBox;
class QLabel;
class QTimer;
class clsPicButton;

// Where the layout put a child, in the control's pixels, with the fractions it computed.
struct DeskRect {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    void Initialize();
    void FillHXApp();
    void Terminate();
    QWidget *hWnd() { return this; }
    QString PicPath() const { return m_PicPath; }
    void SetPicPath(const QString &path) { m_PicPath = path; }

    // ---- Children (the page window and tests reach them) -----------------------------------------
    FuncView *fv[3] = {};
    NaviBar *NaviBar1 = nullptr;
    QLabel *lblTitle[3] = {};
    PictureBox *picBar[3] = {};
    PictureBox *picAdd[3] = {};
    PictureBox *picDel[3] = {};
    PictureBox *picShortCut = nullptr;
    DeskLine *lineSep[3] = {};
    QLabel *lbTips = nullptr;
    QTimer *tmrCheckChanged = nullptr;

    // ---- Fields ----------------------------------------------------------------------------------
    QImage LeftBackPicture;
    QString DefaultIconFile;
    // Button objects, each made on first use; Terminate releases them.
    clsPicButton &AddButtons(int i);
    clsPicButton &DeleteButtons(int i);
    clsPicButton &ShortcutButton();
    // The objects as they stand, without making one (nullptr when released or not yet used).
    clsPicButton *AddButtonIfAny(int i) const;
    clsPicButton *DeleteButtonIfAny(int i) const;
    clsPicButton *ShortcutButtonIfAny() const;
    bool EditMode(int i) const { return (i >= 0 && i < 4) && m_EditMode[i]; }

    // Where the last layout put each child, unrounded.
    DeskRect PlaceOf(const QWidget *child) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct MyAppProbe; // tests reach the private members through it

    // ---- Start-up (MyApp.cpp) --------------------------------------------------------------------
    void createChildren();
    void SetHandCursor(QWidget *control, const QImage &picture);
    void InitFuncViews();

    // ---- Layout, change timer, shutdown (MyApp_layout.cpp) ----------------------------------------
    void Resize();
    void ArrangePanes();
    void tmrCheckChanged_Timer();
    // Moves a child to a position with fractions and keeps them; the widget is placed rounded.
    void place(QWidget *child, float left, float top, float width, float height);
    void placeAt(QWidget *child, float left, float top); // size unchanged
    DeskRect rectOf(const QWidget *child) const;
    // True for the codes whose desktop has no module tabs.
    static bool IsProductWithoutTabs(const QString &productId);

    // ---- Module tabs: builders and handlers (MyApp_modules.cpp) ----------------------------------
    void FillSubModuleTabs();
    void FillModuleTabs();
    void FillModuleTabsType4();
    // Steps shared by the builders. moduleIds: the IDs of the user's list.
    enum class ModuleList { Listed, Empty, Failed };
    ModuleList readModuleList(QVariantList &moduleIds);
    bool addModuleTabs(const QString &statement, const QVariantList &params, const QString &idColumn);
    void buildTabs(const std::function<QString(int count)> &statementFor, const QString &idColumn);
    void NaviBar1_ItemClick(CNaviItem *oItem);
    void FillModuleFuncs(CNaviItem *oItem);
    void FillModuleFuncsType4(CNaviItem *oItem);

    // ---- Pane filling (MyApp_fill.cpp) -----------------------------------------------------------
    // params: values bound to the statement's '?' placeholders, in order.
    bool FillFuncView(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params = {});
    bool FillFuncItems(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params = {});
    bool FillFuncItemsAlt(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params = {});
    FuncViewItem *AddFixedItem(FuncViewPanel &panel, const QString &name, const QString &caption,
                               const QString &icon);
    void FillAccountingItems();
    void AddHostPageItems();
    void AddBasicPageItems();
    void AddBasicPageItemsAlt();
    // The module form's rows, shared by FillFuncItems and its twin.
    bool fillModuleRows(FuncView *pane, bool bIsApp, const QString &statement, const QVariantList &params);
    // A fixed item of pane 0 with its open action; SeqBook, BaseInfo and Report.
    FuncViewItem *addPageItem(const QString &name, const QString &caption, const QString &icon, qint32 action);
    void addBasicPages();

    // ---- Item actions and pane events (MyApp_actions.cpp) ----------------------------------------
    void connectPaneEvents(); // called once by createChildren
    void fv_MenuPopup(int Index);
    void fv_ItemAction(int Index, FuncViewItem *item, qint32 action);
    void fv_MenuCommand(int Index, FuncViewMenuItem *entry);
    void fv_KeepModeQuery(int Index, qint32 reason, bool &keep);
    void fv_DragToDesktop(int Index, FuncViewItem *item, bool &done);
    void DoItemAction(FuncView *pane, FuncViewItem *item, qint32 action, bool bConfirm);
    void RefreshHostPages(FuncViewItem *item, bool bAll);
    void AddDeletedAppID(const QString &sAppID);
    void BeforeDeleteItem(FuncViewItem *item);
    void openItem(FuncView *pane, FuncViewItem *item);
    void toggleDeskItem(FuncView *pane, FuncViewItem *item);
    void deleteItem(FuncView *pane, FuncViewItem *item, bool bConfirm);
    void unloadPage(); // the page window that holds the control closes
    int paneIndex(const FuncView *pane) const;

    // ---- Edit modes and buttons (MyApp_modes.cpp) ------------------------------------------------
    void connectButtons(); // called once by createChildren
    void SetEditMode(int Index, bool bOn);
    void RefreshDeskMarks(int Index);
    void ReportLinkAction(const QString &sCode, const QString &sText);
    void SimulateCornerClick();
    void picAdd_Click(int Index);
    void picAdd_MouseDown(int Index);
    void picAdd_MouseMove(int Index, float X, float Y);
    void picAdd_MouseUp(int Index);
    void picDel_Click(int Index);
    void picDel_DblClick(int Index);
    void picDel_MouseDown(int Index);
    void picDel_MouseMove(int Index, float X, float Y);
    void picDel_MouseUp(int Index);
    void picShortCut_Click();
    void picShortCut_DblClick();
    void picShortCut_MouseDown();
    void picShortCut_MouseMove(float X, float Y);
    void picShortCut_MouseUp();
    // The double click and the mouse-up of a mode button (flag 0 to 2: a delete button, 3: shortcut).
    void modeButtonDblClick(int flag, PictureBox *box);
    void modeButtonUp(PictureBox *box, clsPicButton &button);

    // ---- State -----------------------------------------------------------------------------------
    QString m_PicPath;
    bool m_EditMode[4] = {false, false, false, false};
    std::unique_ptr<clsPicButton> m_AddButtons[3];
    std::unique_ptr<clsPicButton> m_DeleteButtons[3];
    std::unique_ptr<clsPicButton> m_ShortcutButton;
    QHash<const QWidget *, DeskRect> m_places;
    bool m_terminated = false; // Terminate ran: the change timer stays off
};
