// The app store page as the demo host opens it, on a fresh demo workspace.
#include "DemoScene.h"
#include "Sheet.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "widgets/NaviBar.h"
#include <QLineEdit>
#include <QScrollBar>

QImage CatalogueSheet(CatalogueLook look)
{
    DemoScene scene(QStringLiteral("PXB-01"));
    if (!scene.isValid())
        return QImage();
    QImage shot;
    {
        DemoHostWindow host(scene, QSize(760, 600));
        Sheet::Settle();

        clsAppList entry;
        entry.CreateTab(host.desktopTab());
        if (frmAppList *page = frmAppList::Instance()) {
            Sheet::Settle();
            AppList *list = page->appList();
            if (look == CatalogueLook::Search) {
                list->txtKeyWord()->setText(QStringLiteral("助手"));
                list->DoSearch(true);
            } else if (look == CatalogueLook::Updates) {
                list->tabBar()->RefreshUI(list->tabBar()->AllData().Find(QStringLiteral("keyupdatelist")));
            } else if (look == CatalogueLook::Scrolled) {
                // A lower page: the viewport scrolls and the wheel's bar shows.
                page->resize(page->width(), 380);
                list->VScroll()->setValue(list->VScroll()->maximum());
            }
            Sheet::Settle();
            shot = page->grab().toImage();
            page->close();
            Sheet::Settle();
        }
    }
    return shot;
}
