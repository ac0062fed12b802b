#include "Sheet.h"
#include "platform/picture/Picture.h"
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace Sheet {

QImage Titled(const QString &title, const QImage &picture)
{
    QFont font = Picture::SongFont(10);
    font.setBold(true);
    const int th = QFontMetrics(font).height() + 6;
    QImage out = Picture::Blank(qMax(picture.width(), QFontMetrics(font).horizontalAdvance(title) + 4),
                                th + picture.height(), Qt::white);
    QPainter p(&out);
    p.setFont(font);
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(0, 0, out.width(), th), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.drawImage(0, th, picture);
    return out;
}

QImage Column(const QList<QImage> &pictures, int gap)
{
    int w = 0, h = gap;
    for (const QImage &i : pictures) {
        w = qMax(w, i.width());
        h += i.height() + gap;
    }
    QImage out = Picture::Blank(w + 2 * gap, h, Qt::white);
    QPainter p(&out);
    int y = gap;
    for (const QImage &i : pictures) {
        p.drawImage(gap, y, i);
        y += i.height() + gap;
    }
    return out;
}

QImage Row(const QList<QImage> &pictures, int gap)
{
    int w = gap, h = 0;
    for (const QImage &i : pictures) {
        w += i.width() + gap;
        h = qMax(h, i.height());
    }
    QImage out = Picture::Blank(w, h + 2 * gap, Qt::white);
    QPainter p(&out);
    int x = gap;
    for (const QImage &i : pictures) {
        p.drawImage(x, gap, i);
        x += i.width() + gap;
    }
    return out;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace Sheet
