#include "Sheet.h"
#include "platform/picture/Picture.h"
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>
#include <QPainter>

namespace Sheet {

QImage Titled(const QString &title, const QImage &picture)
{
    QFont font = Picture::SongFont(10);
    font.setBold(true);
    const int th = QFontMetrics(font).height() + 6;
    // Wide enough for the title too, so a narrow picture does not cut it off.
    QImage out = Picture::Blank(qMax(picture.width(), QFontMetrics(font).horizontalAdvance(title) + 4),
                                th + picture.height(), Qt::white);
    QPainter p(&out);
    p.setFont(font);
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(0, 0, out.width(), th), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.drawImage(0, th, picture);
    return out;
}

namespace {
// Pictures side by side (vertical false) or one under the other, gap around and between them.
QImage Stack(const QList<QImage> &pictures, int gap, bool vertical, const QColor &back)
{
    int along = gap, across = 0;
    for (const QImage &i : pictures) {
        // With gap 16, widths 100 and 50 in a row give 16 + 116 + 66 = 198.
        along += (vertical ? i.height() : i.width()) + gap;
        across = qMax(across, vertical ? i.width() : i.height());
    }
    QImage out = vertical ? Picture::Blank(across + 2 * gap, along, back)
                          : Picture::Blank(along, across + 2 * gap, back);
    QPainter p(&out);
    int pos = gap;
    for (const QImage &i : pictures) {
        p.drawImage(vertical ? QPoint(gap, pos) : QPoint(pos, gap), i);
        pos += (vertical ? i.height() : i.width()) + gap;
    }
    return out;
}
} // namespace

QImage Column(const QList<QImage> &pictures, int gap, const QColor &back)
{
    return Stack(pictures, gap, true, back);
}

QImage Row(const QList<QImage> &pictures, int gap, const QColor &back)
{
    return Stack(pictures, gap, false, back);
}

void Settle()
{
    // Handling one event can post others, so a single pass might leave some waiting.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void ClickOn(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace Sheet
