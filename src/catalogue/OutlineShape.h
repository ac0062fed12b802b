#pragma once
#include <QColor>
#include <QWidget>

// A rectangle outline drawn over its place; the pointer passes through it to what lies below.
class OutlineShape : public QWidget {
    Q_OBJECT
public:
    explicit OutlineShape(QWidget *parent = nullptr);
    QColor BorderColor() const { return m_border; }
    void SetBorderColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border = Qt::black;
};
