#pragma once
// The host objects the desktop reaches through the tab it was opened in. Each lookup is made anew
// at every call; a missing object raises OrbaError 91, as an unset object reference does.
#include <QString>
#include <memory>

class HostData;
class HostFrame;
class HostTab;
class FuncViewItems;

namespace DesktopHost {

std::shared_ptr<HostTab> Tab();
std::shared_ptr<HostFrame> Frame();
std::shared_ptr<HostData> Data();
// The host page of that name; raises when the host has none.
std::shared_ptr<HostTab> Page(const QString &name);
// The items of the host's "Desktop" page.
FuncViewItems &DesktopItems();
} // namespace DesktopHost
