#pragma once
#include "host/HostTab.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class DemoFrame;

// A page of the demo host ("Desktop", "BaseInfo", "SeqBook", "Report"): refreshes are counted,
// opened apps and items are told on standard output, errors on standard error, and both in the
// frame's window when one shows the host.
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
    // A line to the stream and, when a window shows the host, to the window.
    void tell(FILE *stream, const QString &line);

    QString m_name;
    std::weak_ptr<DemoFrame> m_frame;
    FuncViewPanel *m_itemView = nullptr;
    int m_refreshes = 0;
    std::vector<std::function<void()>> m_onRefresh;
    QList<QPointer<QWidget>> m_windows;
};
