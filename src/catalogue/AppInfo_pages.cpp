#include "catalogue/AppInfoParts.h"
#include "catalogue/frmBrowser.h"
#include "shared/Boundary.h"

void AppInfo::OpenPage(QPointer<frmBrowser> &slot, const QString &address, const QString &caption, bool withAction)
{
    QPointer<AppInfo> self(this);
    QPointer<frmBrowser> page = new frmBrowser(window());
    slot = page;
    page->SetURL(address);
    if (!caption.isEmpty())
        page->setWindowTitle(caption);
    if (withAction)
        connect(page, &frmBrowser::oEventDoAct, this, [this] {
            AtBoundary(QStringLiteral("oFrmDetail_oEventDoAct"), [this] { oFrmDetail_oEventDoAct(); });
        });
    page->ShowModal();
    // The tile may have gone while the page was up (its page closed); the page goes in any case.
    if (page)
        page->Unload();
    if (self)
        slot = nullptr;
}

void AppInfo::ReleasePages()
{
    for (QPointer<frmBrowser> *page : {&oFrmDetail, &oFrm_GMHX}) {
        if (*page)
            (*page)->Unload();
        *page = nullptr;
    }
}
