#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include <QFile>
#include <QPainter>

void ImageList::Setup(int w, int h)
{
    m_w = qMax(1, w);
    m_h = qMax(1, h);
    m_images.clear();
}

bool ImageList::HasKey(const QString &key) const { return m_images.contains(key); }

bool ImageList::AddFile(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return AddPicture(Picture::Decode(file.readAll()), key);
}

bool ImageList::AddPicture(const QImage &picture, const QString &key)
{
    if (picture.isNull())
        return false;
    QImage kept = picture.convertToFormat(QImage::Format_ARGB32);
    if (kept.size() != QSize(m_w, m_h))
        kept = kept.scaled(m_w, m_h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.insert(key, kept);
    return true;
}

void ImageList::Draw(const QString &key, QImage &target, int x, int y, int w, int h) const
{
    const auto it = m_images.constFind(key);
    if (it == m_images.constEnd() || target.isNull() || w <= 0 || h <= 0)
        return;
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(x, y, w, h), *it);
}
