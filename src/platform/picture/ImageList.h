#pragma once
#include <QHash>
#include <QImage>
#include <QString>

// Keyed pictures of one size (the app pictures of the catalogue), drawn into a picture at a
// position and size. A key is matched exactly.
class ImageList {
public:
    // The size every picture is kept at; pictures already held are dropped.
    void Setup(int w, int h);
    int ImageWidth() const { return m_w; }
    int ImageHeight() const { return m_h; }

    bool HasKey(const QString &key) const;
    // Decodes the file by its content (whatever its name ends in) and keeps it under key,
    // replacing what the key held. False when the file is missing or is no picture.
    bool AddFile(const QString &path, const QString &key);
    // As AddFile, for a picture already decoded; a null picture is refused.
    bool AddPicture(const QImage &picture, const QString &key);
    // Draws the picture of key over target at (x, y), w x h, blending its alpha; a key that is
    // not held draws nothing.
    void Draw(const QString &key, QImage &target, int x, int y, int w, int h) const;
    int Count() const { return int(m_images.size()); }

private:
    int m_w = 16;
    int m_h = 16;
    QHash<QString, QImage> m_images;
};
