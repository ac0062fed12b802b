/*
 * Carries out what a host page is asked to do by counting, running callbacks and printing lines.
 * OpenApp, OpenItem and FireRaiseError build one line each and pass it to tell, which writes it to
 * the stream and then to the frame's view. The frame is held weakly, as it owns its pages, so each
 * use locks it first and copes with its absence.
 */
#include "DemoTab.h"
#include "DemoData.h"
#include "DemoFrame.h"

#include "host/FuncViewInterfaces.h"

std::shared_ptr<HostFrame> DemoTab::Frame() { return m_frame.lock(); }

void DemoTab::FireRefresh(bool)
{
    // The callbacks run before the view is told, so the window hears of a refresh when the pane
    // has already been reloaded. The flag makes no difference here.
    ++m_refreshes;
    for (const auto &fn : m_onRefresh)
        fn();
    if (auto frame = m_frame.lock(); frame && frame->view())
        frame->view()->ShowRefresh(m_name, m_refreshes);
}

void DemoTab::tell(FILE *stream, const QString &line)
{
    DemoFrame::WriteLine(stream, line);
    auto frame = m_frame.lock();
    if (!frame || !frame->view())
        return;
    // The stream also chooses the view's method: standard error means ShowError, another stream
    // ShowOpened.
    if (stream == stderr)
        frame->view()->ShowError(line);
    else
        frame->view()->ShowOpened(line);
}

void DemoTab::OpenApp(const QString &appId)
{
    auto frame = m_frame.lock();
    const auto data = frame ? frame->DemoDataService() : nullptr;
    // A missing frame or data service gives an empty record and so also reads as "not registered".
    const auto app = data ? data->FindApp(appId) : DemoData::RegisteredApp{};
    if (app.id.isEmpty())
        tell(stdout, QStringLiteral("orba-host: open app %1: not registered").arg(appId));
    else
        tell(stdout, QStringLiteral("orba-host: open app %1 (%2): %3/%4 [%5]")
                         .arg(appId, app.caption, app.folder, app.entry, app.configPath));
}

void DemoTab::OpenItem(FuncViewItem *item, qint32 flags)
{
    if (!item)
        return;
    QString line = QStringLiteral("orba-host: open item %1 (%2) [%3]").arg(item->Name(), item->Caption(), DemoData::InfoText(*item));
    // An app item names its registered folder and config.xml too.
    auto frame = m_frame.lock();
    const auto data = frame ? frame->DemoDataService() : nullptr;
    const QString appId = item->Info().Value(QStringLiteral("FID")).toString();
    // Items without an FID value are told without the app part.
    if (data && !appId.isEmpty()) {
        const auto app = data->FindApp(appId);
        line += app.id.isEmpty() ? QStringLiteral(" app %1 not registered").arg(appId)
                                 : QStringLiteral(" folder %1 config %2").arg(app.folder, app.configPath);
    }
    tell(stdout, line);
}

void DemoTab::FireRaiseError(qint32 number, const QString &source, const QString &description)
{
    tell(stderr, DemoFrame::ErrorLine(m_name, number, source, description));
}

void DemoTab::RegisterWindow(QWidget *window)
{
    // Null and repeated windows are ignored. A destroyed window leaves a null QPointer in the
    // list.
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

