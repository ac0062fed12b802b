#pragma once
// The host's entry to the my apps desktop: opens the desktop page in one of the host's tabs.
#include <QPointer>
#include <memory>

class HostTab;
class frmMyApp;

class clsMyApp {
public:
    // Opens (or shows again) the desktop page in the tab's frame window; always 0. Refused codes
    // and errors are shown in message boxes.
    qint32 CreateTab(std::shared_ptr<HostTab> objTab);

    frmMyApp *Page() const { return m_frm; }

private:
    QPointer<frmMyApp> m_frm;
};
