#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Image files and bytes to pictures with their per-pixel transparency kept.
// The decoder keeps no state, so starting and stopping it does nothing.
qint32 StartGdiPlus();
void StopGdiPlus(qint32 token);

// The normalised path of an existing file, or "" when nothing exists there.
QString GetShortPath(const QString &Path);

// The picture in the file, or no object (a null image). With Width and Height both at least 1
// it is scaled to exactly Width x Height, without keeping the aspect ratio.
QImage LoadPictureGdiPlus(const QString &FileName, qint32 Width = -1, qint32 Height = -1);

// The picture of a complete image file held in Bytes, at its own size, or no object.
QImage LoadPictureFromBytes(const QByteArray &Bytes);
