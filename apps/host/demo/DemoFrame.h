#pragma once
#include "host/HostFrame.h"
#include "host/HostTab.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DemoData;
class DemoDesktop;
class DemoFrame;
class DemoLogin;

// A page of the demo host ("Desktop", "BaseInfo", "SeqBook", "Report"). No windows yet: refreshes
// are counted, opened apps and items are told on standard output, errors go to standard error.
class DemoTab : public HostTab {
public:
    DemoTab(QString name, std::weak_ptr<DemoFrame> frame) : m_name(std::move(name)), m_frame(std::move(frame)) {}

    FuncViewPanel *ItemView() override { return m_itemView; }
    std::shared_ptr<HostFrame> Frame() override;
    void FireRefresh(bool reload) override;
    void OpenApp(const QString &appId) override;
    void OpenItem(FuncViewItem *item, qint32 flags) override;
    void FireRaiseError(qint32 number, const QString &source, const QString &description) override;
    void RegisterWindow(QWidget *window) override;

    QString name() const { return m_name; }
    void setItemView(FuncViewPanel *view) { m_itemView = view; }
    int refreshCount() const { return m_refreshes; }
    // Called after each refresh, in the order added (the page's pane reloads itself there).
    void addOnRefresh(std::function<void()> fn) { m_onRefresh.push_back(std::move(fn)); }
    QList<QPointer<QWidget>> windows() const { return m_windows; }

private:
    QString m_name;
    std::weak_ptr<DemoFrame> m_frame;
    FuncViewPanel *m_itemView = nullptr;
    int m_refreshes = 0;
    std::vector<std::function<void()>> m_onRefresh;
    QList<QPointer<QWidget>> m_windows;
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
};
