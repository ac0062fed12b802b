// Drawing of the pane: background, highlight, icon, caption and the mode marks.
#include "FuncView.h"
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
const QColor HoverFill(229, 243, 255), HoverBorder(204, 232, 255);
const QColor SelectedFill(204, 232, 255), SelectedBorder(153, 209, 255);
const QColor DeleteRed(226, 62, 52), DeskGreen(46, 160, 67), MarkGrey(150, 150, 150);

// A sprite across a wider box: its left half at the left, mirrored at the right, its middle column
// stretched between, all scaled to the box height.
void drawThreeSlice(QPainter &p, const QRect &box, const QImage &sprite)
{
    const int half = qMin(sprite.width() / 2, box.width() / 2);
    if (half <= 0)
        return;
    const QImage left = sprite.copy(0, 0, half, sprite.height());
    p.drawImage(QRect(box.left(), box.top(), half, box.height()), left);
    p.drawImage(QRect(box.right() + 1 - half, box.top(), half, box.height()), left.mirrored(true, false));
    const QImage middle = sprite.copy(half - 1, 0, 1, sprite.height());
    p.drawImage(QRect(box.left() + half, box.top(), box.width() - 2 * half, box.height()), middle);
}
} // namespace

void FuncView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect view(0, 0, viewWidth(), height());
    p.fillRect(rect(), Qt::white);
    const QImage back = m_backPictures.value(0);
    if (!back.isNull())
        p.drawImage(view, back);
    p.setClipRect(view);
    for (int i = 0; i < m_items.Count(); ++i) {
        if (ItemRect(i).adjusted(0, -4, 0, 4).intersects(view))
            paintItem(p, i);
    }
}

void FuncView::paintHighlight(QPainter &p, const QRect &cell, bool selected)
{
    const QImage side = m_sidePictures.value(1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!side.isNull()) {
        drawThreeSlice(p, cell, side);
        if (selected) {
            p.setPen(QPen(SelectedBorder, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
    } else {
        p.setPen(QPen(selected ? SelectedBorder : HoverBorder, 1));
        p.setBrush(selected ? SelectedFill : HoverFill);
        p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    p.restore();
}

void FuncView::paintItem(QPainter &p, int index)
{
    const FvItem *item = m_items.At(index);
    // The highlight takes the whole cell: the item paddings keep the icon and the caption clear of
    // its edges (a caption line needs one row more than its font's height).
    const QRect box = ItemRect(index);
    const bool selected = index == m_items.SelectedIndex();
    if (selected || index == m_hover)
        paintHighlight(p, box, selected);

    const QRect icon = IconRect(index);
    const QImage pic = item->Icon();
    if (!pic.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fit = pic.size().scaled(icon.size(), Qt::KeepAspectRatio);
        const QRect target(icon.left() + (icon.width() - fit.width()) / 2,
                           icon.top() + (icon.height() - fit.height()) / 2, fit.width(), fit.height());
        p.drawImage(target, pic);
        p.restore();
    }

    const QRect caption = CaptionRect(index);
    const QFontMetrics fm(font());
    p.setPen(m_foreColor);
    p.setFont(font());
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               fm.elidedText(item->Caption(), Qt::ElideRight, caption.width()));

    if (m_items.Mode() == 1 || m_items.Mode() == 2)
        paintCorner(p, index);
}

void FuncView::paintCorner(QPainter &p, int index)
{
    const QRectF c = QRectF(CornerRect(index)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF mid = c.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen stroke(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (m_items.Mode() == 2) {
        // Delete mode: a red circle with a white bar.
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(DeleteRed);
        p.drawEllipse(c);
        p.setPen(stroke);
        p.drawLine(QPointF(mid.x() - 4, mid.y()), QPointF(mid.x() + 4, mid.y()));
    } else if (m_items.At(index)->OnDesk()) {
        // Shortcut mode, on the desktop: a green circle with a tick.
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(DeskGreen);
        p.drawEllipse(c);
        p.setPen(stroke);
        QPainterPath tick;
        tick.moveTo(mid.x() - 4, mid.y());
        tick.lineTo(mid.x() - 1, mid.y() + 3);
        tick.lineTo(mid.x() + 4, mid.y() - 3);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        // Shortcut mode, not on the desktop: a white circle with a grey plus.
        p.setPen(QPen(MarkGrey, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(c);
        stroke.setColor(MarkGrey);
        p.setPen(stroke);
        p.drawLine(QPointF(mid.x() - 4, mid.y()), QPointF(mid.x() + 4, mid.y()));
        p.drawLine(QPointF(mid.x(), mid.y() - 4), QPointF(mid.x(), mid.y() + 4));
    }
    p.restore();
}
