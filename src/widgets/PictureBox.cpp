#include "widgets/PictureBox.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The toolkit's boxes raise MouseMove with no button down too; owners build hover looks on it.
    setMouseTracking(true);
    Repaint();
}

void PictureBox::Repaint()
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    m_canvas = QImage(size, QImage::Format_ARGB32);
    m_canvas.fill(m_back);
    if (!m_picture.isNull()) {
        QPainter p(&m_canvas);
        p.drawImage(0, 0, m_picture);
    }
    update();
}

QImage &PictureBox::hdc()
{
    FitCanvas();
    return m_canvas;
}

QImage PictureBox::Image()
{
    FitCanvas();
    return m_canvas;
}

void PictureBox::SetPicture(const QImage &pic)
{
    m_picture = pic;
    Repaint();
}

void PictureBox::Cls()
{
    Repaint();
}

void PictureBox::SetBackColor(const QColor &colour)
{
    // As with the toolkit's boxes, a new back colour wipes the persistent drawing.
    m_back = colour;
    Repaint();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    FitCanvas();
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.drawImage(0, 0, m_canvas);
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    FitCanvas();
}

void PictureBox::FitCanvas()
{
    // The persistent image follows the box's size and keeps what was drawn. A hidden box
    // gets no resize events, so every reader of the canvas comes through here.
    if (size() == m_canvas.size() || width() < 1 || height() < 1)
        return;
    QImage grown(size(), QImage::Format_ARGB32);
    grown.fill(m_back);
    QPainter p(&grown);
    p.drawImage(0, 0, m_canvas);
    p.end();
    m_canvas = grown;
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_pressedHere = true;
    Q_EMIT MouseDown(event->button(), event->modifiers(), event->position().x(), event->position().y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT MouseMove(event->buttons(), event->modifiers(), event->position().x(), event->position().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressedHere && rect().contains(event->position().toPoint());
    m_pressedHere = false;
    // a handler may close the window that holds the box
    QPointer<PictureBox> self(this);
    Q_EMIT MouseUp(event->button(), event->modifiers(), event->position().x(), event->position().y());
    if (click && self)
        Q_EMIT Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click has raised MouseDown already; no Click follows its release.
    m_pressedHere = false;
    Q_EMIT DblClick();
}
