#pragma once
#include <QFont>
#include <QStringList>

// The Song face of the pages ("宋体"/SimSun, with the installed Chinese faces behind it), in
// points that may have fractions (9.75, 10.5, 14.25).
QFont SongFont(double points, bool bold = false);
