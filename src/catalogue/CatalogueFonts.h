#pragma once
// TEMP until SongFont lands
#include "platform/picture/Picture.h"
inline QFont CatalogueFont(double points) { QFont f = Picture::SongFont(9); f.setPointSizeF(points); return f; }
