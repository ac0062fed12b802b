#pragma once
// The catalogue control: the app groups as tabs, five app tiles a page with a pager below, the
// updates and search tabs, and the timers that keep the tiles in step with the desktop.
// Sizes and places are twips, kept in TwipsBox models and placed in pixels.
#include "catalogue/TwipsBox.h"
#include "host/ISubclassingSink.h"
#include "platform/db/Recordset.h"
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <vector>

class AppInfo;
class CNaviItem;
class NaviBar;
class OutlineShape;
class Pagination;
class PictureBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class Subclasser;

class AppList : public QWidget, public ISubclassingSink {
    Q_OBJECT
public:
    explicit AppList(QWidget *parent = nullptr);
    ~AppList() override;

    void Initialize();
    void ReloadOnePageData(qint16 Page);
    void Refresh();
    void RefreshAppItemStatus(const QString &sProductID);
    void RemoveAppList();
    void Terminate();

    // ISubclassingSink: the mouse wheel over the viewport.
    void Before(bool &handled, QObject *window, QEvent *event) override;
    void After(QObject *window, QEvent *event) override;

    // The control's own operations, reached by its tests as well.
    void LoadAppList(qint16 Page);
    void ShowListState(int state);
    void RefreshUpdateTab();
    std::shared_ptr<Recordset> GetUpdateListRS(QString &condition, QVariantList &params);
    void DoSearch(bool bFromBox);
    void DrawSearchButton(bool bHover);

    // Children and state, for the page window and the tests.
    NaviBar *tabBar() const { return m_tabBar; }
    PictureBox *PicPan() const { return m_PicPan; }
    QLineEdit *txtKeyWord() const { return m_txtKeyWord; }
    OutlineShape *shpSearch() const { return m_shpSearch; }
    PictureBox *picSearch() const { return m_picSearch; }
    PictureBox *picScroll() const { return m_picScroll; }
    QScrollBar *VScroll() const { return m_VScroll; }
    PictureBox *picHXBack() const { return m_picHXBack; }
    QLabel *lblTips() const { return m_lblTips; }
    ::Pagination *Pagination() const { return m_Pagination; }
    QTimer *tmrCheckChanged() const { return m_tmrCheckChanged; }
    QTimer *tmrAfterUpdate() const { return m_tmrAfterUpdate; }
    // Tile i (0 the template); nullptr when not created.
    AppInfo *Tile(int i) const;
    int TileCount() const { return int(m_AppInfo.size()); } // the template included
    const TwipsBox &TileBox(int i) const { return m_tileBox.at(size_t(i)); }
    const TwipsBox &Box(const QWidget *control) const;
    std::shared_ptr<Recordset> rsApp() const { return m_rsApp; }
    QString KeyWord() const { return m_sKeyWord; }
    bool SearchHover() const { return m_bSearchHover; }
    int ListState() const { return m_listState; }

    // The control's own size changed in twips (its page window places it so).
    void SetTwipsGeometry(double left, double top, double width, double height);
    const TwipsBox &ControlBox() const { return m_self; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildChildren();
    void BuildSearchPanel();
    void OnItemClick(CNaviItem *oItem);
    void FillTile(int i, bool onUpdates, Recordset &rs);
    AppInfo *NewTile();
    void OnCheckChangedTick();
    void OnAfterUpdateTick();
    void ReportError(qint32 number, const QString &description);
    void InfoBox(const QString &description);

    // Layout rules (each runs when its control's size changes).
    void UserControl_Resize();
    void tabBar_Resize();
    void picScroll_Resize();
    void picHXBack_Resize();
    void VScroll_Change();
    void MoveViewport(double left, double top, double width, double height);

    // Search panel notifications.
    void txtKeyWord_GotFocus();
    void txtKeyWord_LostFocus();
    void picSearch_MouseMove(double x, double y);
    void picSearch_MouseUp();
    void ReleaseSearchCapture();

    NaviBar *m_tabBar = nullptr;
    PictureBox *m_PicPan = nullptr;
    QLineEdit *m_txtKeyWord = nullptr;
    OutlineShape *m_shpSearch = nullptr;
    PictureBox *m_picSearch = nullptr;
    PictureBox *m_picScroll = nullptr;
    QScrollBar *m_VScroll = nullptr;
    PictureBox *m_picHXBack = nullptr;
    std::vector<QPointer<AppInfo>> m_AppInfo;
    QLabel *m_lblTips = nullptr;
    ::Pagination *m_Pagination = nullptr;
    QTimer *m_tmrCheckChanged = nullptr;
    QTimer *m_tmrAfterUpdate = nullptr;

    TwipsBox m_self, m_barBox, m_panBox, m_keyBox, m_shapeBox, m_searchBox, m_scrollBox, m_vscrollBox,
        m_backBox, m_tipsBox, m_pagerBox;
    std::vector<TwipsBox> m_tileBox;

    std::shared_ptr<Recordset> m_rsApp;
    QString m_sKeyWord;
    qint16 m_nLastTabIndex = 0;
    QString m_sLastTabName;       // the tab whose click was handled last, by name
    bool m_bSearchHover = false;
    std::unique_ptr<Subclasser> m_Subclass;

    int m_listState = -1;
    double m_tilesHeight = 0;     // the height the filled tiles need, kept when the viewport shrinks
    int m_wheelRest = 0;          // wheel angle not yet turned into a step
    bool m_terminated = false;
    bool m_destroying = false;
};
