// The my apps desktop page as the demo host opens it, on a fresh demo workspace of the edition.
#include "DemoScene.h"
#include "Sheet.h"
#include "desktop/MyApp.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "widgets/PictureBox.h"

QImage DesktopSheet(const QString &product, DesktopLook look)
{
    DemoScene scene(product);
    if (!scene.isValid())
        return QImage();
    QImage shot;
    {
        DemoHostWindow host(scene, QSize(760, 560));
        Sheet::Settle();

        clsMyApp entry;
        entry.CreateTab(host.desktopTab());
        if (frmMyApp *page = entry.Page()) {
            Sheet::Settle();
            MyApp *desk = page->Desktop();
            if (look == DesktopLook::Shortcut)
                Sheet::ClickOn(desk->picShortCut);
            else if (look == DesktopLook::DeletePane1)
                Sheet::ClickOn(desk->picDel[1]);
            Sheet::Settle();
            shot = page->grab().toImage();
            page->Unload();
            Sheet::Settle();
        }
    }
    return shot;
}
