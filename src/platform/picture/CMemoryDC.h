#pragma once
#include <QImage>

// A memory drawing surface: either a copy of a picture, the source of copies, or a blank
// bitmap of a given size. hdc() is the surface that the blit functions draw on.
class CMemoryDC {
public:
    // Holds the picture at its own size. A null picture gives an empty surface.
    void CreateFromPicture(const QImage &picture);
    // A blank (white) bitmap of the given size.
    void CreateMemDC(int width, int height);

    QImage &hdc() { return m_image; }
    const QImage &hdc() const { return m_image; }
    // The surface as a picture (null when nothing was created).
    QImage image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    // Releases the surface.
    void Cls() { m_image = QImage(); }

private:
    QImage m_image;
};
