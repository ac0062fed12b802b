#pragma once
#include "DemoTab.h"
#include "host/HostFrame.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <memory>

class DemoData;
class DemoDesktop;
class DemoFrame;
class DemoLogin;

// Where a host window shows what the host objects report; without one they write to the standard
// streams only.
class DemoFrameView {
public:
    virtual ~DemoFrameView() = default;
    virtual void ShowOpened(const QString &text) = 0;
    virtual void ShowError(const QString &line) = 0;
    virtual void ShowRefresh(const QString &page, int count) = 0;
};

// The demo host's frame: its pages by name, the login and the data service.
class DemoFrame : public HostFrame, public std::enable_shared_from_this<DemoFrame> {
public:
    static QStringList PageNames(); // "Desktop", "BaseInfo", "SeqBook", "Report"
    static std::shared_ptr<DemoFrame> Create(std::shared_ptr<DemoLogin> login, std::shared_ptr<DemoData> data,
                                             QWidget *window = nullptr);

    std::shared_ptr<HostTab> Page(const QString &name) override;
    std::shared_ptr<HostData> Data() override;
    std::shared_ptr<HostLogin> Login() override;
    QWidget *hWnd() override { return m_window; }
    void FireRaiseError(qint32 number, const QString &source, const QString &description) override;

    std::shared_ptr<DemoTab> DemoPage(const QString &name) const { return m_pages.value(name); }
    std::shared_ptr<DemoData> DemoDataService() const { return m_data; }
    void setWindow(QWidget *window) { m_window = window; }
    DemoFrameView *view() const { return m_view; }
    void setView(DemoFrameView *view) { m_view = view; }
    // The "Desktop" page's pane, also when no window shows it.
    DemoDesktop *desktop() const { return m_desktop.get(); }

    // One line to standard output or standard error, flushed at once.
    static void WriteLine(FILE *stream, const QString &line);
    // One reported error as the host writes it to standard error.
    static QString ErrorLine(const QString &where, qint32 number, const QString &source, const QString &description);

private:
    DemoFrame(std::shared_ptr<DemoLogin> login, std::shared_ptr<DemoData> data, QWidget *window);
public:
    ~DemoFrame() override;

private:

    std::shared_ptr<DemoLogin> m_login;
    std::shared_ptr<DemoData> m_data;
    QPointer<QWidget> m_window;
    QMap<QString, std::shared_ptr<DemoTab>> m_pages;
    std::unique_ptr<DemoDesktop> m_desktop;
    DemoFrameView *m_view = nullptr;
};
