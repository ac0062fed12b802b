#pragma once
// The public class through which the host opens the app store in one of its tabs.
#include <QtGlobal>
#include <memory>

class HostTab;
class QObject;

class clsAppList {
public:
    // Opens the catalogue page in the host frame, or shows the loaded one again; always 0.
    qint32 CreateTab(std::shared_ptr<HostTab> objTab);
    // Stored, read by nothing.
    void SetShowType(qint16 value) { m_ShowType = value; }
    // No effect.
    void SetMyApp(QObject *) {}

private:
    qint16 m_ShowType = 0;
};
