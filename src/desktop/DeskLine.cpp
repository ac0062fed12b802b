/*
 * Turns two fractional end points into a widget rectangle and fills it with one colour.
 */
#include "DeskLine.h"
#include "platform/units/Units.h"
#include <QPainter>
#include <algorithm>

DeskLine::DeskLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DeskLine::SetLine(float x1, float y1, float x2, float y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The ends may come in either order; min and max sort them before rounding.
    const int left = Units::RoundPixels(std::min(x1, x2));
    const int right = Units::RoundPixels(std::max(x1, x2));
    const int top = Units::RoundPixels(std::min(y1, y2));
    const int bottom = Units::RoundPixels(std::max(y1, y2));
    // Both end pixels belong to the line: 10 to 21 is 12 wide, and equal ends still give 1.
    setGeometry(left, top, std::max(1, right - left + 1), std::max(1, bottom - top + 1));
    update();
}

void DeskLine::SetBorderColor(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void DeskLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the whole rectangle, so only horizontal and vertical lines look like lines.
    p.fillRect(rect(), m_colour);
}
