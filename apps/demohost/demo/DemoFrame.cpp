/*
 * Builds the frame object that ties login, data service and named pages together, and reports
 * frame errors. Create makes the pages, then connects the "Desktop" page to a DemoDesktop, so that
 * a refresh of that page reads the desk items again. Errors go to standard error first and then to
 * the view, if one is set.
 */
#include "DemoFrame.h"
#include "DemoData.h"
#include "DemoDesktop.h"
#include "DemoLogin.h"

#include "host/FuncViewInterfaces.h"

void DemoFrame::WriteLine(FILE *stream, const QString &line)
{
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stream);
}

QStringList DemoFrame::PageNames()
{
    return {QStringLiteral("Desktop"), QStringLiteral("BaseInfo"), QStringLiteral("SeqBook"), QStringLiteral("Report")};
}

DemoFrame::DemoFrame(std::shared_ptr<DemoLogin> login, std::shared_ptr<DemoData> data, QWidget *window)
    : m_login(std::move(login)), m_data(std::move(data)), m_window(window)
{
}

std::shared_ptr<DemoFrame> DemoFrame::Create(std::shared_ptr<DemoLogin> login, std::shared_ptr<DemoData> data, QWidget *window)
{
    // The constructor is private, so make_shared cannot be used. The pages need the finished
    // shared_ptr, of which they keep only a weak reference; a strong one would make a cycle with
    // m_pages.
    std::shared_ptr<DemoFrame> frame(new DemoFrame(std::move(login), std::move(data), window));
    for (const QString &name : PageNames())
        frame->m_pages.insert(name, std::make_shared<DemoTab>(name, frame));
    // The "Desktop" page's pane shows the desk items as they are after each refresh.
    if (frame->m_data) {
        frame->m_desktop = std::make_unique<DemoDesktop>(frame->m_data);
        DemoDesktop *desktop = frame->m_desktop.get();
        auto page = frame->m_pages.value(QStringLiteral("Desktop"));
        page->setItemView(desktop->Panel());
        page->addOnRefresh([desktop] { desktop->Reload(); });
        // The first fill does not count as a refresh of the page.
        desktop->Reload();
    }
    return frame;
}

DemoFrame::~DemoFrame() = default;

// An unknown name gives a null pointer.
std::shared_ptr<HostTab> DemoFrame::Page(const QString &name) { return m_pages.value(name); }
std::shared_ptr<HostData> DemoFrame::Data() { return m_data; }
std::shared_ptr<HostLogin> DemoFrame::Login() { return m_login; }

void DemoFrame::FireRaiseError(qint32 number, const QString &source, const QString &description)
{
    const QString line = ErrorLine(QStringLiteral("Frame"), number, source, description);
    WriteLine(stderr, line);
    if (m_view)
        m_view->ShowError(line);
}

QString DemoFrame::ErrorLine(const QString &where, qint32 number, const QString &source, const QString &description)
{
    // Error 5 on "Frame" from "Setup" reads "orba-host: error 5 on Frame in Setup: text"; with no
    // source the " in Setup" part is left out.
    return QStringLiteral("orba-host: error %1 on %2%3: %4")
        .arg(number)
        .arg(where, source.isEmpty() ? QString() : QStringLiteral(" in ") + source, description);
}
