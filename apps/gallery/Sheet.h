#pragma once
#include <QImage>
#include <QList>
#include <QString>

// Composition of the gallery's sheets: titled pictures one under the other on white.
namespace Sheet {
QImage Titled(const QString &title, const QImage &picture);
QImage Column(const QList<QImage> &pictures, int gap = 16);
QImage Row(const QList<QImage> &pictures, int gap = 16);
// Lets pending paints and layouts run, so widgets grabbed next show their final state.
void Settle();
} // namespace Sheet

QImage TabBarSheet();
QImage FuncViewSheet();
