#pragma once
// The single-row navigation tab bar: tabs from left to right as far as they fit, the rest behind
// an Others button whose pop-up menu swaps the chosen tab into the row.
#include "CNaviItems.h"
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <vector>

class QMenu;
class QAction;

class NaviBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 ShowStyle READ ShowStyle WRITE New_ShowStyle)
    Q_PROPERTY(qint32 MarginLeft READ MarginLeft WRITE New_MarginLeft)
    Q_PROPERTY(qint32 MarginRight READ MarginRight WRITE New_MarginRight)
public:
    explicit NaviBar(QWidget *parent = nullptr);
    ~NaviBar() override;

    CNaviItems &AllData() { return *m_AllData; }
    void SetAllData(std::shared_ptr<CNaviItems> data);
    QWidget *hWnd() { return this; }
    QObjectList Controls() const { return children(); }
    qint32 MarginLeft() const { return m_MarginLeft; }
    void New_MarginLeft(qint32 v);
    qint32 ShowStyle() const { return m_ShowStyle; }
    void New_ShowStyle(qint32 v);
    qint32 MarginRight() const { return m_MarginRight; }
    void New_MarginRight(qint32 v);
    CNaviItemPtr SelectItem() const { return m_AllData->Item(m_SelIndex); }
    QImage Picture() const { return m_picture; }
    void RefreshUI(qint16 SelIndex = 1);
    // The persisted look as the host keeps it: "ShowStyle", "MarginLeft", "MarginRight", a missing
    // name read as 0. Reading lays the bar out once and selects the first tab.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // Draws the rectangle (SrcX, SrcY, SrcW, SrcH) of Pic stretched to (X, Y, W, H) on hDC, leaving
    // out pixels of TransColor (&HBBGGRR). Zero sizes take the picture's width or height.
    static bool DrawPictureTransparent(QImage &hDC, const QImage &Pic, int X, int Y, int W, int H, int SrcX,
                                       int SrcY, int SrcW, int SrcH, quint32 TransColor);

    // State for the owner's tests and the gallery.
    qint16 FirstHiddenIndex() const { return m_firstHidden; }
    qint32 OthersState() const { return m_othersState; }
    QMenu *OthersMenu() const { return m_abMenu; }
    qint16 TabAt(float X, float Y) const;  // 0 over no shown tab
    bool OthersAt(float X, float Y) const;
    int TextWidth(const QString &text) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void ItemClick(CNaviItem *oItem);
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void SetSelectedItem(const CNaviItemPtr &tab);
    // A tab that fits on the bar, with where the separator after it goes.
    struct ShownTab {
        CNaviItemPtr tab;
        int splitX;
    };
    void DrawBar(); // the three steps below, then the canvas onto the bar
    std::vector<ShownTab> layoutTabs(); // places every tab; sets the first that does not fit
    void fillOthersMenu(); // one tool per tab from the first hidden on
    void paintBar(const std::vector<ShownTab> &shown);
    void DrawBarBack();
    void DrawTabItem(const CNaviItem &tab);
    void DrawOthersButton();
    void OnToolClick(QAction *tool);
    void raiseItemClick(const CNaviItemPtr &tab);
    void drawTransparent(const QImage &pic, int x, int y, int w, int h, const QRect &src);

    std::shared_ptr<CNaviItems> m_AllData;
    qint16 m_SelIndex = 0;
    qint16 m_firstHidden = 0;
    qint32 m_othersState = 0;
    qint32 m_MarginLeft = 0, m_MarginRight = 0, m_ShowStyle = 0;
    QImage m_canvas;  // picDraw: everything is drawn here first
    QImage m_picture; // the canvas as last painted onto the bar
    QMenu *m_abMenu = nullptr; // the "Others" band
    QImage m_imgBackTitle[2], m_imgSelected[2], m_imgSplit, m_imgOther;
    QCursor m_hand;
};
