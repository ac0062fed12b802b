#pragma once
#include <QString>
#include <memory>

class QWidget;
class HostFrame;
class FuncViewPanel;
class FuncViewItem;

// A host page (the tab the library was opened in, or a page reached by name through the frame).
// Any member may throw OrbaError; callers decide whether to catch.
class HostTab {
public:
    virtual ~HostTab() = default;
    virtual FuncViewPanel *ItemView() = 0;            // the page's item pane; nullptr when it has none
    virtual std::shared_ptr<HostFrame> Frame() = 0;   // nullptr when the tab has no frame
    virtual void FireRefresh(bool reload) = 0;
    virtual void OpenApp(const QString &appId) = 0;
    virtual void OpenItem(FuncViewItem *item, qint32 flags) = 0;
    virtual void FireRaiseError(qint32 number, const QString &source, const QString &description) = 0;
    virtual void RegisterWindow(QWidget *window) = 0;
};
