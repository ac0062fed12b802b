/*
 * Puts the Picture helpers between start and stop calls that do nothing; file names are normalised
 * first, so a path where nothing exists reaches the loader as an empty one.
 */
#include "widgets/ModGDIPlusPicture.h"
#include "platform/picture/Picture.h"

qint32 StartGdiPlus()
{
    return 1;
}

void StopGdiPlus(qint32)
{
}

QString GetShortPath(const QString &Path)
{
    return Picture::NormalisedPath(Path);
}

QImage LoadPictureGdiPlus(const QString &FileName, qint32 Width, qint32 Height)
{
    const qint32 token = StartGdiPlus();
    const QImage picture = Picture::LoadScaled(GetShortPath(FileName), Width, Height);
    StopGdiPlus(token);
    return picture;
}

QImage LoadPictureFromBytes(const QByteArray &Bytes)
{
    const qint32 token = StartGdiPlus();
    const QImage picture = Picture::Decode(Bytes);
    StopGdiPlus(token);
    return picture;
}
