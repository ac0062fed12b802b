#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

// A picture box with persistent drawing: everything is drawn on a canvas image the size of the
// box, which paintEvent shows. The box's picture lies under the drawing; Cls wipes the drawing
// back to the back colour and the picture. Mouse events, moves with no button down included, are
// raised for the owner to forward; the second press of a double click raises MouseDown and
// DblClick, and its release no Click.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The persistent image to draw on (the box's device context), as large as the box.
    QImage &hdc();
    // A copy of the persistent image.
    QImage Image();

    // Makes pic the box's picture; the canvas is redrawn from it.
    void SetPicture(const QImage &pic);
    QImage Picture() const { return m_picture; }
    void Cls();

    void SetBackColor(const QColor &colour);
    QColor BackColor() const { return m_back; }
    void SetForeColor(const QColor &colour) { m_fore = colour; }
    QColor ForeColor() const { return m_fore; }

    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }

    // The owner's own value, as picture boxes carry one.
    QString Tag;

Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Repaint();
    void FitCanvas();

    QImage m_canvas;
    QImage m_picture;
    QColor m_back = Qt::white;
    QColor m_fore = Qt::black;
    bool m_pressedHere = false;
};
