#pragma once
// The function-view pane: icon items with captions in a grid, a context menu, the shortcut and delete
// modes, and dragging items onto a registered drop target (the host's desktop page).
#include "FvItems.h"
#include <QColor>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollBar;

class FuncView : public QWidget, public FuncViewPanel {
    Q_OBJECT
public:
    explicit FuncView(QWidget *parent = nullptr);
    ~FuncView() override;

    // Position in the owner's set of panes; the first argument of every event.
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    FuncViewPanel &Panel() { return *this; }
    FuncViewMenu &Menu() { return m_menu; }
    FvItems &ItemList() { return m_items; }
    FuncViewItems &Items() override { return m_items; }
    QWidget *hWnd() { return this; }
    void Redraw();

    // Look settings.
    void SetForeColor(quint32 bgrColor) override;
    void SetItemWidth(int v) override { setLook(m_itemWidth, v); }
    void SetItemHeight(int v) override { setLook(m_itemHeight, v); }
    int ItemHeight() const override { return m_itemHeight; }
    void SetItemHSpacing(int v) override { setLook(m_hSpacing, v); }
    void SetItemVSpacing(int v) override { setLook(m_vSpacing, v); }
    int ItemVSpacing() const override { return m_vSpacing; }
    void SetIconCaptionGap(int v) override { setLook(m_gap, v); }
    void SetItemIconSize(int v) override { setLook(m_iconSize, v); }
    void SetItemIconAlign(int v) override { setLook(m_iconAlign, v); } // 0 left, 1 centred, 2 right
    void SetFlag(int v) override { m_flag = v; }                    // kept; no effect on the look
    void SetItemArrange(int v) override { m_arrange = v; }          // items always run in rows
    void SetPaddings(int v) override { setLook(m_padding, v); }
    int Padding() const override { return m_padding; }
    void SetItemPaddings(int v) override { setLook(m_itemPadding, v); }
    void SetBackPicture(int index, const QImage &picture) override;
    void SetSidePicture(int index, const QImage &picture) override;

    int ItemWidth() const { return m_itemWidth; }
    int ItemHSpacing() const { return m_hSpacing; }
    int IconSize() const { return m_iconSize; }
    QColor ForeColor() const { return m_foreColor; }

    // Geometry in widget coordinates, with the scroll offset applied; empty outside 0..Count-1.
    int Columns() const;
    int ContentHeight() const; // the height all rows need, paddings included
    QRect ItemRect(int index) const;
    QRect IconRect(int index) const;
    QRect CaptionRect(int index) const;
    QRect CornerRect(int index) const; // the mark in shortcut mode, the circle in delete mode
    int ItemAt(const QPoint &pos) const;      // -1 over no item
    int CornerAt(const QPoint &pos) const;    // -1 over no corner circle
    int HoverIndex() const { return m_hover; }
    QScrollBar *ScrollBar() const { return m_scroll; }

    // Drop targets for dragged items. accept decides whether a drop is taken (done); none takes all.
    static void RegisterDropTarget(QWidget *target, std::function<bool(FuncViewItem *)> accept = {});
    static void UnregisterDropTarget(QWidget *target);

    QSize sizeHint() const override;

Q_SIGNALS:
    void MenuPopup(int index);
    void ItemAction(int index, FuncViewItem *item, qint32 action); // 0 open, 1 shortcut, 2 delete
    void MenuCommand(int index, FuncViewMenuItem *entry);
    void KeepModeQuery(int index, qint32 reason, bool &keep);      // keep starts False
    void DragToDesktop(int index, FuncViewItem *item, bool &done);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLook(int &field, int v);
    void itemsChanged();
    void modeChanged();
    void updateScrollBar();
    int viewWidth() const;
    void setHover(int index);
    void select(int index);
    void showMenu(const QPoint &globalPos);
    void raiseAction(int index, qint32 action);
    void askKeepMode();
    void beginDrag();
    void endDrag(const QPoint &globalPos);
    void paintItem(class QPainter &p, int index);
    void paintHighlight(QPainter &p, const QRect &cell, bool selected);
    void paintCorner(QPainter &p, int index);

    FvItems m_items;
    FvMenu m_menu;
    QScrollBar *m_scroll = nullptr;
    int m_index = 0;
    QColor m_foreColor = Qt::black;
    // Until a host says otherwise, a pane looks like the desktop's: 48-pixel icons over one line of caption.
    int m_itemWidth = 90, m_itemHeight = 66, m_hSpacing = 0, m_vSpacing = 12, m_gap = 2;
    int m_iconSize = 48, m_iconAlign = 1, m_flag = 0, m_arrange = 0, m_padding = 2, m_itemPadding = 2;
    QMap<int, QImage> m_backPictures, m_sidePictures;

    int m_hover = -1;
    int m_pressed = -1;      // item under the left press
    bool m_pressOnCorner = false;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_menuOpen = false;
    bool m_filtering = false;
    struct PressKey {
        quint64 stamp;
        QPointF global;
        Qt::MouseButton button;
        bool operator==(const PressKey &o) const { return stamp == o.stamp && global == o.global && button == o.button; }
    };
    std::optional<PressKey> m_lastOutsidePress;
};
