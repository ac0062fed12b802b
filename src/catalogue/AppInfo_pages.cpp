#include "catalogue/AppInfoParts.h"

void AppInfo::OpenPage(QPointer<frmBrowser> &slot, const QString &address, const QString &caption, bool withAction)
{
}

void AppInfo::ReleasePages() {}
