/*
 * Fills the surface with an ARGB32 copy of a picture or a white blank, replacing what it held
 * before.
 */
#include "platform/picture/CMemoryDC.h"
#include "platform/picture/Picture.h"

void CMemoryDC::CreateFromPicture(const QImage &picture)
{
    m_image = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
}

void CMemoryDC::CreateMemDC(int width, int height)
{
    m_image = Picture::Blank(width, height, Qt::white);
}
