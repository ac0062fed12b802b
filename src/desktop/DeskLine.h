#pragma once
#include <QColor>
#include <QWidget>

// A separator line from (X1, Y1) to (X2, Y2) in the parent's pixels. The ends keep the
// fractions the owner computed; the widget is placed once, rounded, as a one-pixel strip.
class DeskLine : public QWidget {
    Q_OBJECT
public:
    explicit DeskLine(QWidget *parent = nullptr);

    float X1() const { return m_x1; }
    float Y1() const { return m_y1; }
    float X2() const { return m_x2; }
    float Y2() const { return m_y2; }
    void SetLine(float x1, float y1, float x2, float y2);

    QColor BorderColor() const { return m_colour; }
    void SetBorderColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    QColor m_colour = Qt::black;
};
