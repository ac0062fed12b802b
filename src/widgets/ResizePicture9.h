#pragma once
#include <QImage>

// Fits the sprite rectangle (X1, Y1)-(X2, Y2), corners inclusive, to DstW x DstH, keeping
// strips of dx pixels at the left and right and dy pixels at the top and bottom at their size.
// Magenta pixels are never copied; those places stay white. No object when Pic is null.
QImage ResizePicture9(const QImage &Pic, qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 dx, qint32 dy,
                      qint32 DstW, qint32 DstH);
