#pragma once
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoWorkspace.h"
#include <QByteArray>
#include <QSize>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A fresh demo workspace of an edition for one sheet, made and applied, with TEMP in its
// temporary folder. When it ends the library's state is reset and TEMP put back.
class DemoScene {
public:
    explicit DemoScene(const QString &product);
    ~DemoScene();
    DemoScene(const DemoScene &) = delete;
    DemoScene &operator=(const DemoScene &) = delete;

    bool isValid() const { return m_made; } // said on stderr when not
    const DemoWorkspace &workspace() const { return m_workspace; }
    QString filePath(const QString &name) const { return m_tmp.filePath(name); }

private:
    QTemporaryDir m_tmp;
    DemoWorkspace m_workspace;
    bool m_made = false;
    QByteArray m_oldTemp;
};

// The demo host's frame in a window of the given size, shown.
class DemoHostWindow {
public:
    DemoHostWindow(const DemoScene &scene, QSize size);
    QWidget *window() { return &m_window; }
    std::shared_ptr<DemoTab> desktopTab() const { return m_frame->DemoPage(QStringLiteral("Desktop")); }

private:
    QWidget m_window;
    std::shared_ptr<DemoFrame> m_frame;
};
