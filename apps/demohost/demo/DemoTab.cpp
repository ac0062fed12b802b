#include "DemoTab.h"
#include "DemoData.h"
#include "DemoFrame.h"

#include "host/FuncViewInterfaces.h"

std::shared_ptr<HostFrame> DemoTab::Frame() { return m_frame.lock(); }

void DemoTab::FireRefresh(bool)
{
    ++m_refreshes;
    for (const auto &fn : m_onRefresh)
        fn();
}

void DemoTab::OpenApp(const QString &appId)
{
    auto frame = m_frame.lock();
    const auto data = frame ? frame->DemoDataService() : nullptr;
    const auto app = data ? data->FindApp(appId) : DemoData::RegisteredApp{};
    if (app.id.isEmpty())
        DemoFrame::WriteLine(stdout, QStringLiteral("orba-host: open app %1: not registered").arg(appId));
    else
        DemoFrame::WriteLine(stdout, QStringLiteral("orba-host: open app %1 (%2): %3/%4").arg(appId, app.caption, app.folder, app.entry));
}

void DemoTab::OpenItem(FuncViewItem *item, qint32 flags)
{
    if (!item)
        return;
    DemoFrame::WriteLine(stdout, QStringLiteral("orba-host: open item %1 (%2) [%3]").arg(item->Name(), item->Caption(), DemoData::InfoText(*item)));
}

void DemoTab::FireRaiseError(qint32 number, const QString &source, const QString &description)
{
    DemoFrame::WriteLine(stderr, DemoFrame::ErrorLine(m_name, number, source, description));
}

void DemoTab::RegisterWindow(QWidget *window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

