/*
 * Draws a one-pixel frame just inside the widget's edge, repainting only when the colour really
 * changes.
 */
#include "catalogue/OutlineShape.h"
#include <QPainter>

OutlineShape::OutlineShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void OutlineShape::SetBorderColor(const QColor &colour)
{
    if (colour == m_border)
        return;
    m_border = colour;
    update();
}

void OutlineShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_border);
    p.setBrush(Qt::NoBrush);
    // The pen's line falls one pixel beyond the rectangle's size, so a widget 100 wide needs 99
    // here.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
