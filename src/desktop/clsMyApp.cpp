#include "clsMyApp.h"
#include "ProductFamily.h"
#include "frmMyApp.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "platform/error/OrbaError.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/units/Units.h"
#include "shared/CDB.h"
#include "shared/modGlobal.h"
#include <QWidget>

namespace {

OrbaError NotSet()
{
    return OrbaError::ObjectNotSet(QStringLiteral("clsMyApp.CreateTab"));
}

template <typename T> T Required(T p)
{
    if (!p)
        throw NotSet();
    return p;
}

} // namespace

qint32 clsMyApp::CreateTab(std::shared_ptr<HostTab> objTab)
{
    try {
        App().objTab = objTab;
        Required(objTab.get());
        auto login = Required(Required(objTab->Frame())->Login());
        if (!App().oDB) {
            App().oDB = std::make_shared<CDB>();
            App().oDB->SetTabInfo(objTab);
            App().oDB->OpenConn(login->ConnectString());
        }
        App().DataBaseType = login->DataBaseType();
        App().ProductID = login->ProductID();

        QWidget *frame = Required(objTab->Frame()->hWnd());
        const QSize frameSize = frame->frameGeometry().size();

        if (!IsDesktopProduct(App().ProductID)) {
            MsgBox::Show(QStringLiteral("不支持ProductID=") + App().ProductID + QStringLiteral("的产品"),
                         MsgBox::OKOnly, MsgBox::DefaultTitle);
            return 0;
        }

        frmMyApp *page = frmMyApp::Load();
        m_frm = page;
        page->setParent(frame);
        page->move(page->x(), -page->height());
        page->show();
        // Centred in the frame with the fractions kept until the one rounding.
        page->move(Units::RoundPixels((frameSize.width() - page->width()) / 2.0),
                   Units::RoundPixels((frameSize.height() - page->height()) / 2.0));
    } catch (const OrbaError &e) {
        MsgBox::Show(e.description(), MsgBox::OKOnly, MsgBox::DefaultTitle);
    }
    return 0;
}
