/*
 * Opens the catalogue page for a host tab. The tab, database object, database type and product ID
 * go into the shared App() state before the page loads, and the page is then parented, shown and
 * centred. All of this runs in one Trap, so an error skips the remaining steps and is raised
 * through the tab, while the caller still gets 0.
 */
#include "catalogue/clsAppList.h"
#include "catalogue/TwipsBox.h"
#include "catalogue/frmAppList.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include <QWidget>

namespace {
OrbaError notSet()
{
    return OrbaError::ObjectNotSet(QString());
}

// Hands the pointer back so that lookups can be chained; the first null link throws and ends the
// chain.
template <typename T> T required(T p)
{
    if (!p)
        throw notSet();
    return p;
}
} // namespace

qint32 clsAppList::CreateTab(std::shared_ptr<HostTab> objTab)
{
    const StepResult r = Trap([&] {
        App().objTab = objTab;
        if (!App().oDB) {
            // Made once per thread: later tabs keep the first object and its first tab.
            App().oDB = std::make_shared<CDB>();
            App().oDB->SetTabInfo(objTab);
            App().oDB->OpenConn(required(required(required(objTab)->Frame())->Login())->ConnectString());
        }
        const std::shared_ptr<HostFrame> frame = required(required(objTab)->Frame());
        const std::shared_ptr<HostLogin> login = required(frame->Login());
        App().DataBaseType = login->DataBaseType();
        App().ProductID = login->ProductID();

        QWidget *frameWindow = frame->hWnd();
        const QRect outer = frameWindow ? frameWindow->frameGeometry() : QRect();
        const double frameWidth = PixelsToTwip(outer.width()), frameHeight = PixelsToTwip(outer.height());

        const QPointer<frmAppList> page = frmAppList::Load();
        if (!page || page->Unloaded())
            return; // the host closed it while it loaded
        frmAppList *form = page.data();
        if (form->parentWidget() != frameWindow)
            form->setParent(frameWindow);
        // Puts the page's bottom edge at the parent's top edge, out of view until it is shown and
        // can be centred.
        form->move(form->x(), -form->height());
        form->Show();
        if (!page || page->Unloaded())
            return; // closed while it was shown
        const double width = PixelsToTwip(form->width()), height = PixelsToTwip(form->height());
        // Centred in twips: a frame 12000 wide and a page 10080 wide give a left of 960.
        form->move(TwipsToPixel((frameWidth - width) / 2), TwipsToPixel((frameHeight - height) / 2));
    });
    if (r.failed()) {
        // The report has its own Trap, so an error raised while reporting does not reach the host
        // either.
        Trap([&] {
            if (App().objTab)
                App().objTab->FireRaiseError(r.number, QString(), r.description);
        });
    }
    return 0;
}
