// The app store page as the demo host opens it, on a fresh demo workspace.
#include "Sheet.h"
#include "catalogue/AppList.h"
#include "catalogue/clsAppList.h"
#include "catalogue/frmAppList.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoWorkspace.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

QImage CatalogueSheet(CatalogueLook look)
{
    QTemporaryDir tmp;
    DemoWorkspace workspace(tmp.filePath(QStringLiteral("ws")));
    QStringList report;
    QString error;
    if (!workspace.Make(QStringLiteral("PXB-01"), &report, &error)) {
        std::fprintf(stderr, "orba-gallery: demo workspace: %s\n", qPrintable(error));
        return QImage();
    }
    workspace.ApplyEnvironment();
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TEMP", tmp.path().toLocal8Bit());

    QImage shot;
    {
        QWidget frameWindow;
        frameWindow.resize(760, 600);
        auto frame = workspace.OpenHost();
        frame->setWindow(&frameWindow);
        frameWindow.show();
        Sheet::Settle();

        clsAppList entry;
        entry.CreateTab(frame->DemoPage(QStringLiteral("Desktop")));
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
    ResetAppState();
    qputenv("TEMP", oldTemp);
    return shot;
}
