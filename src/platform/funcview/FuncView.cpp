/*
 * Lays out a scrolling grid of icon items and answers which item or corner lies under a point. No
 * positions are stored: each rectangle is computed on demand from the look settings, the pane
 * width and the scroll value, so painting and hit testing can share the same geometry. Changes to
 * the item list or to a layout setting pass through Redraw, which refits the scroll bar before
 * repainting. Mode changes switch an application-wide event filter on and off.
 */
#include "FuncView.h"
#include "platform/picture/Picture.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QScrollBar>

Q_LOGGING_CATEGORY(lcFuncView, "orba.funcview")

FuncView::FuncView(QWidget *parent)
    : QWidget(parent),
      m_items(FvItems::Listener{[this] { itemsChanged(); }, [this] { modeChanged(); }})
{
    setFont(Picture::SongFont(9));
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Qt does not clear the background for this widget, so painting has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->hide();
    // A repaint is enough, since ItemRect subtracts the scroll value each time it is called.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(); });
}

FuncView::~FuncView()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void FuncView::Redraw()
{
    updateScrollBar();
    update();
}

void FuncView::SetForeColor(quint32 bgrColor)
{
    m_foreColor = Picture::FromBGR(bgrColor);
    update();
}

void FuncView::SetBackPicture(int index, const QImage &picture)
{
    // Pictures do not affect the layout, so the scroll bar is left alone.
    m_backPictures[index] = picture;
    update();
}

void FuncView::SetSidePicture(int index, const QImage &picture)
{
    m_sidePictures[index] = picture;
    update();
}

void FuncView::setLook(int &field, int v)
{
    // Setting the same value again costs no new layout.
    if (field == v)
        return;
    field = v;
    Redraw();
}

void FuncView::itemsChanged()
{
    // Positions move with every change, so hover and press no longer point at the same item.
    m_hover = -1;
    m_pressed = -1;
    Redraw();
}

void FuncView::modeChanged()
{
    // m_filtering mirrors whether the filter is installed, so going from one non-zero mode to
    // another leaves it in place.
    const bool inMode = m_items.Mode() != 0;
    if (inMode && !m_filtering)
        qApp->installEventFilter(this);
    else if (!inMode && m_filtering)
        qApp->removeEventFilter(this);
    m_filtering = inMode;
    update();
}

int FuncView::viewWidth() const
{
    // isVisibleTo counts the bar even while the pane itself is still hidden, which isVisible would
    // not.
    return width() - (m_scroll->isVisibleTo(this) ? m_scroll->width() : 0);
}

int FuncView::Columns() const
{
    const int step = m_itemWidth + m_hSpacing;
    if (step <= 0)
        return 1;
    // The last column needs no spacing after it, so one spacing is added before dividing. With
    // width 400, padding 2, items of 90 and spacing 10, 406 / 100 gives 4 columns. A pane too
    // narrow for one item still gets one column.
    return qMax(1, (viewWidth() - 2 * m_padding + m_hSpacing) / step);
}

int FuncView::ContentHeight() const
{
    const int n = m_items.Count();
    if (n == 0)
        return 0;
    // Rounds up: 9 items in 4 columns take 3 rows, which at the default sizes need 4 + 3 * 66 + 2
    // * 12 = 226 pixels.
    const int rows = (n + Columns() - 1) / Columns();
    return 2 * m_padding + rows * m_itemHeight + (rows - 1) * m_vSpacing;
}

void FuncView::updateScrollBar()
{
    // Columns depend on whether the bar takes room, so decide with the bar hidden first.
    m_scroll->setVisible(false);
    if (ContentHeight() > height()) {
        m_scroll->setGeometry(width() - m_scroll->sizeHint().width(), 0, m_scroll->sizeHint().width(), height());
        m_scroll->setVisible(true);
    }
    // Measured again because the visible bar can cost a column. With default sizes, 8 items, a 370
    // by 140 pane and a 16-pixel bar, 4 columns become 3 and the overflow grows from 8 to 86.
    // setRange also pulls the scroll value back when the content shrinks.
    const int overflow = qMax(0, ContentHeight() - height());
    m_scroll->setRange(0, overflow);
    m_scroll->setSingleStep(qMax(1, m_itemHeight + m_vSpacing));
    m_scroll->setPageStep(qMax(1, height()));
}

void FuncView::resizeEvent(QResizeEvent *)
{
    updateScrollBar();
}

QRect FuncView::ItemRect(int index) const
{
    if (index < 0 || index >= m_items.Count())
        return {};
    // Items fill row by row: with 4 columns, index 5 is column 1 of row 1, at x 92 and y 80 by
    // default before scrolling.
    const int cols = Columns();
    const int col = index % cols, row = index / cols;
    return QRect(m_padding + col * (m_itemWidth + m_hSpacing),
                 m_padding + row * (m_itemHeight + m_vSpacing) - m_scroll->value(), m_itemWidth, m_itemHeight);
}

QRect FuncView::IconRect(int index) const
{
    const QRect item = ItemRect(index);
    if (item.isNull())
        return {};
    const QRect inner = item.adjusted(m_itemPadding, m_itemPadding, -m_itemPadding, -m_itemPadding);
    // Centred unless the alignment is 0 or 2. QRect::right() is the last pixel inside, hence the +
    // 1 for right alignment.
    int x = inner.left() + (inner.width() - m_iconSize) / 2;
    if (m_iconAlign == 0)
        x = inner.left();
    else if (m_iconAlign == 2)
        x = inner.right() + 1 - m_iconSize;
    return QRect(x, inner.top(), m_iconSize, m_iconSize);
}

QRect FuncView::CaptionRect(int index) const
{
    const QRect icon = IconRect(index);
    if (icon.isNull())
        return {};
    const QRect item = ItemRect(index);
    const int top = icon.bottom() + 1 + m_gap;
    const int bottom = item.bottom() - m_itemPadding;
    // At least one text line high, even if that reaches below the item's cell.
    const int h = qMax(bottom - top + 1, QFontMetrics(font()).height());
    return QRect(item.left() + m_itemPadding, top, m_itemWidth - 2 * m_itemPadding, h);
}

QRect FuncView::CornerRect(int index) const
{
    const QRect icon = IconRect(index);
    if (icon.isNull())
        return {};
    // A 16-pixel badge over the icon's top-right corner, reaching 4 pixels beyond it.
    return QRect(icon.right() - 11, icon.top() - 4, 16, 16);
}

int FuncView::ItemAt(const QPoint &pos) const
{
    // Items partly under the scroll bar do not react there, and the gaps between items yield -1.
    if (pos.x() >= viewWidth())
        return -1;
    for (int i = 0; i < m_items.Count(); ++i)
        if (ItemRect(i).contains(pos))
            return i;
    return -1;
}

int FuncView::CornerAt(const QPoint &pos) const
{
    if (m_items.Mode() != 2 || pos.x() >= viewWidth())
        return -1;
    // The badge accepts presses 2 pixels beyond each edge, a 20-pixel square. Where two overlap,
    // the lower index wins.
    for (int i = 0; i < m_items.Count(); ++i)
        if (CornerRect(i).adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    return -1;
}

QSize FuncView::sizeHint() const
{
    // Room for four columns and one row, 364 by 70 at the default sizes.
    return QSize(2 * m_padding + 4 * m_itemWidth + 3 * m_hSpacing, 2 * m_padding + m_itemHeight);
}
