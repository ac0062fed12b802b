#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class QWidget;

// Composition of the gallery's sheets: titled pictures one under the other on white.
namespace Sheet {
QImage Titled(const QString &title, const QImage &picture);
QImage Column(const QList<QImage> &pictures, int gap = 16, const QColor &back = Qt::white);
QImage Row(const QList<QImage> &pictures, int gap = 16, const QColor &back = Qt::white);
// Lets pending paints and layouts run, so widgets grabbed next show their final state.
void Settle();
// A left click on a button as the user gives it: press and release at its centre.
void ClickOn(QWidget *w);
} // namespace Sheet

QImage TabBarSheet();
QImage FuncViewSheet();
// The tile's add button and the desktop's shortcut button in their normal, hover and pressed looks.
QImage PicButtonSheet();
// A pager on its first page, on page 7 of 20 and on its last page.
QImage PagerSheet();
// Every resource of the library at the given zoom, each with its type and name under it.
QImage ResourceSheet(int zoom);

// The desktop page of an edition on a fresh demo workspace: as opened, in shortcut mode, or in the
// delete mode of the second pane (both entered by clicking their buttons).
enum class DesktopLook { Opened, Shortcut, DeletePane1 };
QImage DesktopSheet(const QString &product, DesktopLook look = DesktopLook::Opened);

// App tiles: each look of the add button, then a download connecting, at 46 % and paused.
QImage TileSheet();
// The app store page as opened, after a search, on the updates tab, and lower and scrolled to its end.
enum class CatalogueLook { Opened, Search, Updates, Scrolled };
QImage CatalogueSheet(CatalogueLook look = CatalogueLook::Opened);
